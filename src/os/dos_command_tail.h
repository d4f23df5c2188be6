#ifndef QUIBMAKE_OS_DOS_COMMAND_TAIL_H
#define QUIBMAKE_OS_DOS_COMMAND_TAIL_H

#include <cstddef>

// DOS hands a program its command line as one text, the command tail in
// its PSP: a length byte, then at most 127 bytes ended by a carriage
// return. The program splits it the way the other builds' systems split
// theirs: blanks and tabs separate the arguments, and a stretch in double
// quotes stays within one argument, the quotes themselves dropped ("" is an
// empty argument). A backslash is a path's separator and escapes nothing.

constexpr std::size_t COMMAND_TAIL_SIZE = 127;
// The program's name and as many arguments as a tail can hold.
constexpr std::size_t MOST_ARGUMENTS = 1 + (COMMAND_TAIL_SIZE + 1) / 2;

struct CommandLine {
  int count = 0;
  char* arguments[MOST_ARGUMENTS + 1] = {};
  // The arguments' bytes, each ended by a zero byte.
  char text[COMMAND_TAIL_SIZE + MOST_ARGUMENTS + 1] = {};
};

// Fills `line` with `program` (which it keeps as it is) and the arguments
// of the `size` bytes of `tail`, which end early at a carriage return.
void split_command_tail(const unsigned char* tail, std::size_t size, char* program,
                        CommandLine& line);

#endif
