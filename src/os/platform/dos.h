#ifndef QUIBMAKE_OS_PLATFORM_DOS_H
#define QUIBMAKE_OS_PLATFORM_DOS_H

#include <cstddef>

// DOS, in real mode on a 386 or later (os_dos.cc, QUIBMAKE.COM).

// Paths are bytes in the code page of the machine, as DOS takes them.
using PathChar = char;
// '\' ends a folder as '/' does, and so does the colon of a leading drive
// letter (C:QUIZ.TXT).
constexpr bool BACKSLASH_SEPARATES = true;
// The screen shows bytes in its code page; the name line is shown as the
// bytes it holds, those that would steer it made harmless.
constexpr bool TERMINAL_SHOWS_HANDHELD_CHARACTERS = false;
// DOS editors save in the machine's code page, where bytes beyond ASCII
// that happen to form UTF-8 are letters of their own.
constexpr bool QUESTION_FILES_MAY_BE_UTF8 = false;
// The bytes the program holds at once: for reading the question file (more
// than two of the longest lines), for composing the database, and for
// collecting standard output. Small: the program, its data and its stack
// share one 64 KiB segment.
constexpr std::size_t READ_BLOCK_SIZE = 8 * 1024;
constexpr std::size_t WRITE_BLOCK_SIZE = 8 * 1024;
constexpr std::size_t OUTPUT_BUFFER_SIZE = 2 * 1024;
// As DOS's own text files end their lines.
constexpr char QUESTION_FILE_LINE_END[] = "\r\n";

#endif
