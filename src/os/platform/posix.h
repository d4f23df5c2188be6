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
// Editors here save text in UTF-8 unless told otherwise.
constexpr bool QUESTION_FILES_MAY_BE_UTF8 = true;
// The bytes the program holds at once: for reading the question file, for
// composing the database, and for collecting standard output. 64 KiB, which
// the file systems take fastest.
constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t WRITE_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t OUTPUT_BUFFER_SIZE = 64 * 1024;
constexpr char QUESTION_FILE_LINE_END[] = "\n";

#endif
