#include "quibcards/command_line.h"

#include "display/shown_text.h"
#include "io/path_name.h"
#include "tools/options.h"

namespace {

enum Rule { OUTPUT, REPLACE, FIELD_SEPARATOR, CARD_SEPARATOR, RULES };
constexpr OptionRule IMPORT_OPTIONS[RULES] = {{"-o", "a file"},
                                              {"--replace", ""},
                                              {"--field-separator", "a separator", false},
                                              {"--card-separator", "a separator", false}};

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
  return arguments;
}
