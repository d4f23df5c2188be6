#ifndef QUIBMAKE_DISPLAY_SHOWN_TEXT_H
#define QUIBMAKE_DISPLAY_SHOWN_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "display/display.h"

// What the programs show of bytes from outside, a path or the name line,
// by the display rule (display.h): one place for every platform, which
// then writes the shown text out as UTF-8 text (os/os.h). A path is shown
// by its own form: bytes as a terminal takes them, UTF-16 as a console
// does.

// The character set of the locale that the environment names (LC_ALL,
// else LC_CTYPE, else LANG, as the C library takes them), in which a
// terminal shows bytes; asked once.
TerminalCharset locale_charset();
// The same from those three values, any of them null where it is unset.
TerminalCharset charset_of_locale(const char* all, const char* ctype, const char* lang);

// A path as typed, with no byte or character that could steer a terminal
// of the character set `charset`, or a console.
std::string shown_path(std::string_view path, TerminalCharset charset);
std::string shown_path(std::wstring_view path, TerminalCharset charset);

// A path as the text it is, where it goes out as it stands (to a file or a
// pipe): its bytes, or the UTF-8 of its UTF-16.
std::string path_text(std::string_view path);
std::string path_text(std::wstring_view path);

// The name line's bytes, or a question file's, as a terminal shows them:
// the handheld's characters where the terminal takes characters
// (TERMINAL_SHOWS_HANDHELD_CHARACTERS), else the bytes themselves, those
// that would steer it made harmless; line feeds stay.
std::string shown_name(const unsigned char* bytes, std::size_t size, TerminalCharset charset);

#endif
