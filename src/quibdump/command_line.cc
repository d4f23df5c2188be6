#include "quibdump/command_line.h"

#include "io/path_name.h"
#include "tools/options.h"

namespace {

enum Rule { OUTPUT, CARDS, RULES };
constexpr OptionRule DUMP_OPTIONS[RULES] = {{"-o", "a file"}, {"--cards", ""}};

}  // namespace

DumpArguments parse_arguments(int argc, const PathChar* const* argv) {
  ToolArguments parsed = parse_tool_arguments(argc, argv, DUMP_OPTIONS, RULES, "database");
  DumpArguments arguments;
  arguments.command = parsed.command;
  arguments.problem = std::move(parsed.problem);
  if (parsed.command != ToolCommand::run) return arguments;
  arguments.database = parsed.operand;
  arguments.output = parsed.values[OUTPUT];
  // "-" is standard output, as for most tools; ./- is a file of that name.
  arguments.to_file = parsed.given[OUTPUT] && !is_option(arguments.output, "-");
  arguments.cards = parsed.given[CARDS];
  return arguments;
}
