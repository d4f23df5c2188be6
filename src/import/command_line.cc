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
         is_option(argument, "--card-separator");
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
  int decks = 0;
  bool options_end = false;
  for (int k = 1; k < argc; ++k) {
    PathView argument = argv[k];
    if (!options_end && is_option(argument, "--")) {
      options_end = true;
    } else if (!options_end && takes_value(argument)) {
      std::string option = path_text(argument);
      if (k + 1 == argc)
        return wrong_usage(option +
                           (is_option(argument, "-o") ? " needs a file" : " needs a separator"));
      PathView value = argv[++k];
      bool& given = is_option(argument, "-o")                  ? output_given
                    : is_option(argument, "--field-separator") ? field_given
                                                               : card_given;
      if (given) return wrong_usage(option + " is given twice");
      given = true;
      if (is_option(argument, "-o")) {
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
    } else if (!options_end && is_option(argument, "--quiz")) {
      parsed.quiz = true;
    } else if (!options_end && argument.size() > 1 && argument[0] == '-') {
      return wrong_usage("unknown option " + shown_path(argument, TerminalCharset::other));
    } else {
      ++decks;
      parsed.deck = argument;
    }
  }
  if (parsed.quiz && (field_given || card_given))
    return wrong_usage("--quiz takes no separator: a question file has one card a line");
  if (decks == 0) return wrong_usage("no deck given");
  if (decks > 1) return wrong_usage("more than one deck given");
  parsed.command = ImportCommand::import;
  return parsed;
}
