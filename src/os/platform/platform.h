#ifndef QUIBMAKE_OS_PLATFORM_PLATFORM_H
#define QUIBMAKE_OS_PLATFORM_PLATFORM_H

// The values in which one platform differs from the next, for the layers
// above the operating system: they use these names and never ask which
// platform they are on. Each platform gives them in a header of its own,
// os/platform/NAME.h, which the build names (src/os/platforms.cmake).
//
// Every platform header gives:
//   PathChar                 a path's character in the system's own form
//   BACKSLASH_SEPARATES      whether '\' and a leading drive letter's colon
//                            end a folder in a path, as '/' always does
//   TERMINAL_SHOWS_HANDHELD_CHARACTERS
//                            whether a terminal shows the name line's bytes
//                            as the handheld's characters (a console that
//                            takes characters), or as the bytes they are
//   QUESTION_FILES_MAY_BE_UTF8
//                            whether this system's editors save question
//                            files in UTF-8, so that quibmake warns of one
//                            whose texts look like it
//   READ_BLOCK_SIZE          the question file's block, read at once
//   WRITE_BLOCK_SIZE         the database's block, written at once
//   OUTPUT_BUFFER_SIZE       what standard output collects before it goes
//                            out
//                            (a 16-bit system must fit all three, its code
//                            and its stack in one segment)
//   QUESTION_FILE_LINE_END   what ends a line of the question file that
//                            quibdump writes: the system's own text files'
//                            line end, "\n" or "\r\n"
#ifndef QUIBMAKE_PLATFORM_HEADER
#error "the build names the platform's header in QUIBMAKE_PLATFORM_HEADER"
#endif
#include QUIBMAKE_PLATFORM_HEADER

#endif
