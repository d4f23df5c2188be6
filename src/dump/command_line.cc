#include "dump/command_line.h"

#include "dump/messages.h"

namespace {

// Whether the argument is the option, of ASCII letters, on any host.
bool is(PathView argument, std::string_view option) {
  if (argument.size() != option.size()) return false;
  for (std::size_t k = 0; k < option.size(); ++k)
    if (argument[k] != static_cast<PathChar>(option[k])) return false;
  return true;
}

DumpArguments wrong_usage(std::string problem) {
  DumpArguments arguments;
  arguments.problem = std::move(problem);
  return arguments;
}

}  // namespace

DumpArguments parse_arguments(int argc, const PathChar* const* argv) {
  for (int k = 1; k < argc; ++k) {
    if (is(argv[k], "--")) break;
    if (is(argv[k], "-o")) {
      ++k;  // its file, whatever it is called
      continue;
    }
    if (is(argv[k], "--help")) return {DumpCommand::help, {}, false, {}, false, {}};
    if (is(argv[k], "--version")) return {DumpCommand::version, {}, false, {}, false, {}};
  }

  DumpArguments parsed;
  int databases = 0;
  bool options_end = false;
  bool output_given = false;
  for (int k = 1; k < argc; ++k) {
    PathView argument = argv[k];
    if (!options_end && is(argument, "--")) {
      options_end = true;
    } else if (!options_end && is(argument, "-o")) {
      if (output_given) return wrong_usage("-o is given twice");
      if (k + 1 == argc) return wrong_usage("-o needs a file");
      output_given = true;
      parsed.output = argv[++k];
      // "-" is standard output, as for most tools; ./- is a file of that
      // name.
      parsed.to_file = !is(parsed.output, "-");
    } else if (!options_end && is(argument, "--cards")) {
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
