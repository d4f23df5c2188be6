#ifndef QUIBMAKE_OS_PLATFORM_WINDOWS_H
#define QUIBMAKE_OS_PLATFORM_WINDOWS_H

#include <cstddef>

// Windows (os_windows.cc).

// Paths are UTF-16, as the wide calls take them and wmain hands them over,
// so that any name a user can type reaches the program whole.
using PathChar = wchar_t;
// '\' ends a folder as '/' does, and so does the colon of a leading drive
// letter (C:quiz.txt).
constexpr bool BACKSLASH_SEPARATES = true;
// The console takes characters (WriteConsoleW): the name line is shown as
// the characters the handheld shows for its bytes.
constexpr bool TERMINAL_SHOWS_HANDHELD_CHARACTERS = true;
// Notepad, like most editors, saves UTF-8 unless told otherwise.
constexpr bool QUESTION_FILES_MAY_BE_UTF8 = true;
// The bytes the program holds at once: for reading the question file, for
// composing the database, and for collecting standard output. 64 KiB, which
// the file systems take fastest.
constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t WRITE_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t OUTPUT_BUFFER_SIZE = 64 * 1024;
// CR LF, which every Notepad shows as lines (before Windows 10 it shows a
// line feed alone as nothing); the question file reader drops the carriage
// return.
constexpr char QUESTION_FILE_LINE_END[] = "\r\n";

#endif
