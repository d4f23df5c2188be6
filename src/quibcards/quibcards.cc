#include "quibcards/quibcards.h"

#include <optional>
#include <string>

#include "cards/deck.h"
#include "cards/quiz_of_deck.h"
#include "display/shown_text.h"
#include "quibcards/command_line.h"
#include "quibcards/messages.h"
#include "tools/guarded_input.h"
#include "tools/tool_messages.h"
#include "tools/tool_run.h"

namespace {

constexpr int SUCCESS = TOOL_SUCCESS;
constexpr int FAILURE = TOOL_FAILURE;

bool print(OutputStream& stream, std::string_view text) { return stream.write_text(text); }

int import_deck(const ImportArguments& arguments, FileSystem& files, OutputStream& standard_output,
                OutputStream& standard_error) {
  PathView path = arguments.deck;
  GuardedInput input;
  std::string too_large =
      "larger than any deck that quibcards reads (" + mebibytes(MAX_DECK_BYTES) + ")";
  if (read_guarded_input(files, path, arguments.to_file ? &arguments.output : nullptr,
                         DeviceOutput::refused, MAX_DECK_BYTES, input) != InputRefusal::none) {
    print(standard_error,
          refusal_message(input, path, arguments.output,
                          {"quibcards", "the output file is the deck itself", too_large}));
    return FAILURE;
  }
  const std::string& bytes = input.bytes;
  std::optional<GuardedOutput>& output = input.output;

  DeckOptions options{arguments.field_separator, arguments.card_separator};
  Deck deck = read_deck(bytes, path_text(path), options);
  QuizFile quiz = quiz_file(deck, arguments.replace);
  for (const QuizProblem& problem : quiz.problems)
    print(standard_error, problem_message(path, problem));
  if (quiz.refused) {
    print(standard_error, import_message(path,
                                         "refused: no question file written, since the handheld "
                                         "cannot show every character"));
    return FAILURE;
  }

  if (arguments.to_file) {
    std::string reason;
    if (!output->write_whole(quiz.bytes, reason)) {
      print(standard_error, import_message(arguments.output, failed("cannot be written", reason)));
      return FAILURE;
    }
  } else if (!standard_output.write_question_file(quiz.bytes)) {
    print(standard_error, cannot_write_standard_output("quibcards", standard_output));
    return FAILURE;
  }
  print(standard_error, summary_message(path, deck));
  return SUCCESS;
}

}  // namespace

int run_quibcards(int argc, const PathChar* const* argv, FileSystem& files,
                  OutputStream& standard_output, OutputStream& standard_error) {
  ImportArguments arguments = parse_import_arguments(argc, argv);
  if (arguments.command != ToolCommand::run)
    return answer_command_line(
        arguments.command, arguments.problem,
        {"quibcards", IMPORT_HELP_TEXT, IMPORT_VERSION_TEXT, IMPORT_USAGE_LINE}, standard_output,
        standard_error);
  return import_deck(arguments, files, standard_output, standard_error);
}
