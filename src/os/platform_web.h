#ifndef QUIBMAKE_OS_PLATFORM_WEB_H
#define QUIBMAKE_OS_PLATFORM_WEB_H

#include <cstddef>

// The page in a browser (Emscripten): its files are in memory and its
// texts go to the page, which has no terminal.

// A path is the browser's file name, in UTF-8.
using PathChar = char;
constexpr bool BACKSLASH_SEPARATES = false;
constexpr bool TERMINAL_SHOWS_HANDHELD_CHARACTERS = false;
constexpr std::size_t LARGEST_FILE_BLOCK = 64 * 1024;

#endif
