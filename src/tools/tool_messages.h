#ifndef QUIBMAKE_TOOLS_TOOL_MESSAGES_H
#define QUIBMAKE_TOOLS_TOOL_MESSAGES_H

#include <cstddef>
#include <string>
#include <string_view>

#include "io/file_system.h"

// The shape of quibdump's and quibcards's messages on standard error.

// "PROGRAM: " and what follows, with a line feed: each message is one line.
std::string tool_message(std::string_view program, std::string_view text);
// "PROGRAM: PATH: " and what follows. A message does not know the terminal
// it reaches: a byte of the path that could steer one is '?' whatever the
// locale.
std::string tool_message(std::string_view program, PathView path, std::string_view text);

// What failed, and the system's reason for it where it gave one.
std::string failed(std::string_view what, const std::string& reason);

// A size in whole mebibytes, as the messages state a limit: "4 MiB".
std::string mebibytes(std::size_t bytes);

#endif
