#ifndef QUIBMAKE_DISPLAY_SHOWN_TEXT_H
#define QUIBMAKE_DISPLAY_SHOWN_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

// What the programs show of bytes from outside, a path or the name line,
// by the display rule (display.h): one place for every platform, which
// then writes the shown text out as UTF-8 text (os/os.h). A path is shown
// by its own form: bytes as a terminal takes them, UTF-16 as a console
// does.

// A path as typed, with no byte or character that could steer a terminal
// or a console.
std::string shown_path(std::string_view path);
std::string shown_path(std::wstring_view path);

// A path as the text it is, where it goes out as it stands (to a file or a
// pipe): its bytes, or the UTF-8 of its UTF-16.
std::string path_text(std::string_view path);
std::string path_text(std::wstring_view path);

// The name line's bytes, or a question file's, as a terminal shows them:
// the handheld's characters where the terminal takes characters
// (TERMINAL_SHOWS_HANDHELD_CHARACTERS), else the bytes themselves, those
// that would steer it made harmless; line feeds stay.
std::string shown_name(const unsigned char* bytes, std::size_t size);

#endif
