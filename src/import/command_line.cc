#include "import/command_line.h"

#include "display/shown_text.h"
#include "io/path_name.h"

namespace {

ImportArguments wrong_usage(std::string problem) {
  ImportArguments arguments;
  arguments.problem = std::move(problem);
  return arguments;
}

bool takes_value(PathView argument) {
  return is_option(argument, "-o") || is_option(argument, "--field-separator") ||
         is_option(argument, "--card-separator") || is_option(argument, "--columns");
}

}  // namespace

ImportArguments parse_import_arguments(int argc, const PathChar* const* argv) {
  for (int k = 1; k < argc; ++k) {
    if (is_option(argv[k], "--")) break;
    if (takes_value(argv[k])) {
      ++k;  // its value, whatever it is
      continue;
    }
    if (is_option(argv[k], "--help")) {
      ImportArguments help;
      help.command = ImportCommand::help;
      return help;
    }
    if (is_option(argv[k], "--version")) {
      ImportArguments version;
      version.command = ImportCommand::version;
      return version;
    }
  }

  ImportArguments parsed;
  bool output_given = false;
  bool field_given = false;
  bool card_given = false;
  bool columns_given = false;
  int decks = 0;
  bool options_end = false;
  for (int k = 1; k < argc; ++k) {
    PathView argument = argv[k];
    if (!options_end && is_option(argument, "--")) {
      options_end = true;
    } else if (!options_end && takes_value(argument)) {
      std::string option = path_text(argument);
      bool columns = is_option(argument, "--columns");
      const char* needs = is_option(argument, "-o") ? " needs a file"
                          : columns                 ? " needs two columns, as Q,A"
                                                    : " needs a separator";
      if (k + 1 == argc) return wrong_usage(option + needs);
      PathView value = argv[++k];
      bool& given = is_option(argument, "-o")                  ? output_given
                    : is_option(argument, "--field-separator") ? field_given
                    : columns                                  ? columns_given
                                                               : card_given;
      if (given) return wrong_usage(option + " is given twice");
      given = true;
      if (columns) {
        // Q ends at the first comma; a name of A may hold more.
        std::string pair = path_text(value);
        std::size_t comma = pair.find(',');
        if (comma == std::string::npos || comma == 0 || comma + 1 == pair.size())
          return wrong_usage(option + needs);
        parsed.question_column = pair.substr(0, comma);
        parsed.answer_column = pair.substr(comma + 1);
      } else if (is_option(argument, "-o")) {
        parsed.output = value;
        // "-" is standard output, as for quibdump; ./- is a file of that
        // name.
        parsed.to_file = !is_option(value, "-");
      } else {
        std::string separator = path_text(value);
        if (separator.empty()) return wrong_usage(option + " needs a separator");
        (is_option(argument, "--field-separator") ? parsed.field_separator
                                                  : parsed.card_separator) = separator;
      }
    } else if (!options_end && is_option(argument, "--replace")) {
      parsed.replace = true;
    } else if (!options_end && is_option(argument, "--split")) {
      parsed.split = true;
    } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
      return wrong_usage("unknown option " + shown_path(argument, TerminalCharset::other));
    } else {
      ++decks;
      parsed.deck = argument;
    }
  }
  if (decks == 0) return wrong_usage("no deck given");
  if (decks > 1) return wrong_usage("more than one deck given");
  if (parsed.split && output_given && !parsed.to_file)
    return wrong_usage("--split writes files, never -o -");
  parsed.command = ImportCommand::import;
  return parsed;
}
