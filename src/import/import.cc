#include "import/import.h"

#include <optional>
#include <string>
#include <utility>

#include "cards/deck.h"
#include "cards/question_file_quiz.h"
#include "cards/quiz_of_deck.h"
#include "display/shown_text.h"
#include "import/command_line.h"
#include "import/messages.h"
#include "io/reading_file.h"
#include "io/guarded_output.h"
#include "io/whole_file.h"

namespace {

constexpr int SUCCESS = 0;
constexpr int FAILURE = 1;


bool print(OutputStream& stream, std::string_view text) { return stream.write_text(text); }

std::string failed(std::string_view what, const std::string& reason) {
  std::string text(what);
  if (!reason.empty()) text += ": " + reason;
  return text;
}

std::string cannot_write_standard_output(const OutputStream& standard_output) {
  return import_message(
      failed("standard output cannot be written", standard_output.failure_reason()));
}

int import_deck(const ImportArguments& arguments, FileSystem& files, OutputStream& standard_output,
                OutputStream& standard_error) {
  PathView path = arguments.deck;
  ReadingFile file(files, path);
  if (!file.is_open()) {
    print(standard_error, import_message(path, failed("cannot be opened", files.failure_reason())));
    return FAILURE;
  }
  // The output is made before the deck is read; see GuardedOutput.
  std::optional<GuardedOutput> output;
  if (arguments.to_file) output.emplace(files, arguments.output, DeviceOutput::refused);
  if (output && output->would_replace(file.handle(), path)) {
    output.reset();
    file.close();
    print(standard_error, import_message(arguments.output, "the output file is the deck itself"));
    return FAILURE;
  }
  std::string bytes;
  FileLoad loaded = load_whole_file(files, file.handle(), MAX_DECK_BYTES, bytes);
  std::string read_failure = files.failure_reason();
  file.close();
  if (loaded == FileLoad::read_failed) {
    print(standard_error, import_message(path, failed("cannot be read", read_failure)));
    return FAILURE;
  }
  if (loaded == FileLoad::too_large) {
    print(standard_error,
          import_message(path, "larger than any deck that quibcards reads (4 MiB)"));
    return FAILURE;
  }

  QuizFile quiz;
  std::string summary;
  if (arguments.quiz) {
    QuestionFileQuiz read = quiz_of_question_file(bytes, arguments.replace);
    quiz = std::move(read.file);
    summary = question_file_summary(path, read.encoding);
  } else {
    DeckOptions options{arguments.field_separator, arguments.card_separator};
    Deck deck = read_deck(bytes, path_text(path), options);
    quiz = quiz_file(deck, arguments.replace);
    summary = summary_message(path, deck);
  }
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
    print(standard_error, cannot_write_standard_output(standard_output));
    return FAILURE;
  }
  print(standard_error, summary);
  return SUCCESS;
}

}  // namespace

int run_quibcards(int argc, const PathChar* const* argv, FileSystem& files,
                  OutputStream& standard_output, OutputStream& standard_error) {
  ImportArguments arguments = parse_import_arguments(argc, argv);
  switch (arguments.command) {
    case ImportCommand::help:
    case ImportCommand::version:
      if (print(standard_output,
                arguments.command == ImportCommand::help ? IMPORT_HELP_TEXT : IMPORT_VERSION_TEXT))
        return SUCCESS;
      print(standard_error, cannot_write_standard_output(standard_output));
      return FAILURE;
    case ImportCommand::wrong_usage:
      print(standard_error, import_message(arguments.problem));
      print(standard_error, IMPORT_USAGE_LINE);
      return FAILURE;
    case ImportCommand::import:
      break;
  }
  return import_deck(arguments, files, standard_output, standard_error);
}
