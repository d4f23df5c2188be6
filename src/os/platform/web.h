#ifndef QUIBMAKE_OS_PLATFORM_WEB_H
#define QUIBMAKE_OS_PLATFORM_WEB_H

#include <cstddef>

// The page in a browser (Emscripten): its files are in memory and its
// texts go to the page, which has no terminal.

// A path is the browser's file name, in UTF-8.
using PathChar = char;
constexpr bool BACKSLASH_SEPARATES = false;
constexpr bool TERMINAL_SHOWS_HANDHELD_CHARACTERS = false;
// The page reads a UTF-8 file as such and converts it itself.
constexpr bool QUESTION_FILES_MAY_BE_UTF8 = false;
// The page's memory grows as it needs: the same blocks as the programs'.
constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t WRITE_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t OUTPUT_BUFFER_SIZE = 64 * 1024;
// The page offers the question file of a database as the Linux programs
// write it.
constexpr char QUESTION_FILE_LINE_END[] = "\n";

#endif
