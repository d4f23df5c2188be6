#ifndef QUIBMAKE_DISPLAY_DISPLAY_H
#define QUIBMAKE_DISPLAY_DISPLAY_H

#include <cstddef>
#include <string>
#include <string_view>

// How bytes from outside the program, the paths and the name line, are
// shown on a screen, so that none of them can steer the terminal: no
// clearing of the screen, no moving of the cursor, no fake messages.

// The character set of the locale, in which a terminal shows its bytes.
enum class TerminalCharset { utf8, other };

// For a terminal, in the manner of ls: every byte below 0x20 but the tab,
// the byte 0x7F, and a C1 control in its UTF-8 form (0xC2 followed by 0x80
// to 0x9F, one '?' for the pair) become '?'. A line feed stays one where
// `keep_line_feed` says so. A byte 0x80 to 0x9F that is no part of
// well-formed UTF-8 is a C1 control to a terminal of 8-bit characters
// (0x9B starts a control sequence there): where the locale's character set
// is UTF-8 it becomes the UTF-8 of the handheld's character for it (the
// replacement character for the five that have none), elsewhere '?'. Every
// other byte stands as it is, so that a UTF-8 path shows as typed.
std::string terminal_text(const unsigned char* bytes, std::size_t size, bool keep_line_feed,
                          TerminalCharset charset);

// The name line's bytes in the characters that the handheld shows for
// them, as text/handheld_characters.h gives them, but where the
// character cannot be shown: U+FFFD for the five bytes that Windows-1252
// leaves undefined, and '?' for every byte below 0x20 but the tab and the
// line feed, and 0x7F.
std::u16string handheld_characters(const unsigned char* bytes, std::size_t size);

// Characters for a console: below U+0020 but the tab, U+007F and U+0080 to
// U+009F become '?'.
std::u16string console_characters(std::u16string_view text);

#endif
