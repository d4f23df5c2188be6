#ifndef QUIBMAKE_QUIBCARDS_COMMAND_LINE_H
#define QUIBMAKE_QUIBCARDS_COMMAND_LINE_H

#include <string>

#include "io/file_system.h"
#include "tools/options.h"

struct ImportArguments {
  ToolCommand command = ToolCommand::wrong_usage;
  PathView deck;
  // -o FILE: the question file goes to `output`, else (and for -o -) to
  // standard output.
  bool to_file = false;
  PathView output;
  // --replace: characters with an obvious handheld form take it.
  bool replace = false;
  // --split: the quizzes of MAX_CARDS cards go to files named for
  // `output`, or for the deck where no -o is given.
  bool split = false;
  // --quiz: the deck is a question file, written line by line in the
  // handheld's characters.
  bool quiz = false;
  // --field-separator S and --card-separator S, in UTF-8; empty where not
  // given.
  std::string field_separator;
  std::string card_separator;
  // --columns Q,A: the question's and the answer's column, in UTF-8, each a
  // number from 1 or a name of "#columns:"; empty where not given.
  std::string question_column;
  std::string answer_column;
  // --deck NAME: of a package, the deck by its full name, in UTF-8; empty
  // where not given.
  std::string picked_deck;
  // What is wrong, for wrong_usage.
  std::string problem;
};

// quibcards [-o FILE] [--replace] [--field-separator S] [--card-separator S]
// [--columns Q,A] [--deck NAME] [--split] DECK, options before or after the
// deck, and anything after "--" the deck. --help and --version win over the rest. The arguments are argv[1]
// to argv[argc - 1]; they must outlive the result.
ImportArguments parse_import_arguments(int argc, const PathChar* const* argv);

#endif
