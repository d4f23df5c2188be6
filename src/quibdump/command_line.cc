#include "quibdump/command_line.h"

#include "io/path_name.h"
#include "quibdump/messages.h"

namespace {

DumpArguments wrong_usage(std::string problem) {
  DumpArguments arguments;
  arguments.problem = std::move(problem);
  return arguments;
}

}  // namespace

DumpArguments parse_arguments(int argc, const PathChar* const* argv) {
  for (int k = 1; k < argc; ++k) {
    if (is_option(argv[k], "--")) break;
    if (is_option(argv[k], "-o")) {
      ++k;  // its file, whatever it is called
      continue;
    }
    if (is_option(argv[k], "--help")) return {DumpCommand::help, {}, false, {}, false, {}};
    if (is_option(argv[k], "--version")) return {DumpCommand::version, {}, false, {}, false, {}};
  }

  DumpArguments parsed;
  int databases = 0;
  bool options_end = false;
  bool output_given = false;
  for (int k = 1; k < argc; ++k) {
    PathView argument = argv[k];
    if (!options_end && is_option(argument, "--")) {
      options_end = true;
    } else if (!options_end && is_option(argument, "-o")) {
      if (output_given) return wrong_usage("-o is given twice");
      if (k + 1 == argc) return wrong_usage("-o needs a file");
      output_given = true;
      parsed.output = argv[++k];
      // "-" is standard output, as for most tools; ./- is a file of that
      // name.
      parsed.to_file = !is_option(parsed.output, "-");
    } else if (!options_end && is_option(argument, "--cards")) {
      parsed.cards = true;
    } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
      return wrong_usage("unknown option " + shown_path(argument, TerminalCharset::other));
    } else {
      ++databases;
      parsed.database = argument;
    }
  }
  if (databases == 0) return wrong_usage("no database given");
  if (databases > 1) return wrong_usage("more than one database given");
  parsed.command = DumpCommand::dump;
  return parsed;
}
