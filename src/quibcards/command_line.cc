#include "quibcards/command_line.h"

#include "display/shown_text.h"
#include "io/path_name.h"
#include "tools/options.h"

namespace {

enum Rule { OUTPUT, REPLACE, FIELD_SEPARATOR, CARD_SEPARATOR, COLUMNS, DECK, SPLIT, QUIZ, RULES };
constexpr OptionRule IMPORT_OPTIONS[RULES] = {{"-o", "a file"},
                                              {"--replace", ""},
                                              {"--field-separator", "a separator", false},
                                              {"--card-separator", "a separator", false},
                                              {"--columns", "two columns, as Q,A", false},
                                              {"--deck", "a deck's name", false},
                                              {"--split", ""},
                                              {"--quiz", ""}};

ImportArguments wrong_usage(std::string problem) {
  ImportArguments arguments;
  arguments.problem = std::move(problem);
  return arguments;
}

}  // namespace

ImportArguments parse_import_arguments(int argc, const PathChar* const* argv) {
  ToolArguments parsed = parse_tool_arguments(argc, argv, IMPORT_OPTIONS, RULES, "deck");
  ImportArguments arguments;
  arguments.command = parsed.command;
  arguments.problem = std::move(parsed.problem);
  if (parsed.command != ToolCommand::run) return arguments;
  arguments.field_separator = path_text(parsed.values[FIELD_SEPARATOR]);
  arguments.card_separator = path_text(parsed.values[CARD_SEPARATOR]);
  arguments.deck = parsed.operand;
  arguments.output = parsed.values[OUTPUT];
  // "-" is standard output, as for quibdump; ./- is a file of that name.
  arguments.to_file = parsed.given[OUTPUT] && !is_option(arguments.output, "-");
  arguments.replace = parsed.given[REPLACE];
  if (parsed.given[COLUMNS]) {
    // Q ends at the first comma; a name of A may hold more.
    std::string pair = path_text(parsed.values[COLUMNS]);
    std::size_t comma = pair.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == pair.size())
      return wrong_usage("--columns needs two columns, as Q,A");
    arguments.question_column = pair.substr(0, comma);
    arguments.answer_column = pair.substr(comma + 1);
  }
  arguments.picked_deck = path_text(parsed.values[DECK]);
  arguments.split = parsed.given[SPLIT];
  arguments.quiz = parsed.given[QUIZ];
  if (arguments.quiz && (parsed.given[FIELD_SEPARATOR] || parsed.given[CARD_SEPARATOR]))
    return wrong_usage("--quiz takes no separator: a question file has one card a line");
  if (arguments.split && parsed.given[OUTPUT] && !arguments.to_file)
    return wrong_usage("--split writes files, never -o -");
  return arguments;
}
