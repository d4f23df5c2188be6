#ifndef QUIBMAKE_OS_PLATFORM_POSIX_H
#define QUIBMAKE_OS_PLATFORM_POSIX_H

#include <cstddef>

// A POSIX system (os_posix.cc).

// Paths are bytes, as the system takes them.
using PathChar = char;
// '/' alone ends a folder.
constexpr bool BACKSLASH_SEPARATES = false;
// A terminal takes bytes and shows them in its own encoding; the name line
// is shown as the bytes it holds, those that would steer it made harmless.
constexpr bool TERMINAL_SHOWS_HANDHELD_CHARACTERS = false;
constexpr std::size_t LARGEST_FILE_BLOCK = 64 * 1024;

#endif
