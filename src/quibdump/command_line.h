#ifndef QUIBMAKE_QUIBDUMP_COMMAND_LINE_H
#define QUIBMAKE_QUIBDUMP_COMMAND_LINE_H

#include <string>

#include "io/file_system.h"
#include "tools/options.h"

struct DumpArguments {
  ToolCommand command = ToolCommand::wrong_usage;
  PathView database;
  // -o FILE: the question file goes to `output`, else (and for -o -) to
  // standard output.
  bool to_file = false;
  PathView output;
  // --cards: a deck of flashcards in place of the question file.
  bool cards = false;
  // What is wrong, for wrong_usage.
  std::string problem;
};

// quibdump [--cards] [-o FILE] DATABASE, -o - for standard output, options
// before or after the database, and anything after "--" a database. --help and --version win over the rest.
// The arguments are argv[1] to argv[argc - 1]; they must outlive the result.
DumpArguments parse_arguments(int argc, const PathChar* const* argv);

#endif
