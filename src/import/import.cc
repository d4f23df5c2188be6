#include "import/import.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "cards/handheld_forms.h"
#include "cards/quiz_of_deck.h"
#include "display/shown_text.h"
#include "import/command_line.h"
#include "import/messages.h"
#include "io/reading_file.h"
#include "io/guarded_output.h"
#include "io/path_name.h"
#include "io/whole_file.h"

namespace {

constexpr int SUCCESS = 0;
constexpr int FAILURE = 1;
// The problems of one kind that are listed; a deck's thousand empty
// answers would bury whatever else there is to say.
constexpr std::size_t LISTED_PROBLEMS = 10;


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

// Lists the quizzes' problems, at most LISTED_PROBLEMS of a kind and then
// how many more there are; false where a character refused the deck, which
// is then said.
bool print_problems(PathView deck, const std::vector<QuizFile>& quizzes,
                    OutputStream& standard_error) {
  std::map<QuizProblemKind, std::size_t> total;
  for (const QuizFile& quiz : quizzes)
    for (const QuizProblem& problem : quiz.problems) ++total[problem.kind];
  std::map<QuizProblemKind, std::size_t> listed;
  bool refused = false;
  for (const QuizFile& quiz : quizzes) {
    for (const QuizProblem& problem : quiz.problems) {
      std::size_t count = ++listed[problem.kind];
      if (count <= LISTED_PROBLEMS) print(standard_error, problem_message(deck, problem));
      if (count == LISTED_PROBLEMS && total[problem.kind] > LISTED_PROBLEMS)
        print(standard_error, more_problems_message(deck, total[problem.kind] - LISTED_PROBLEMS));
    }
    refused = refused || quiz.refused;
  }
  if (!refused) return true;
  print(standard_error, import_message(deck,
                                       "refused: no question file written, since the handheld "
                                       "cannot show every character"));
  std::size_t outside = 0;
  std::size_t with_form = 0;
  for (const QuizFile& quiz : quizzes) {
    for (const QuizProblem& problem : quiz.problems) {
      if (problem.kind != QuizProblemKind::outside_character) continue;
      ++outside;
      if (!handheld_form(problem.character).empty()) ++with_form;
    }
  }
  // With --replace none is left that has one.
  if (with_form > 0)
    print(standard_error, replace_message(deck, with_form, outside));
  return false;
}

// Part N's question file: `base` without its name's extension, and
// "-N.txt".
Path part_path(PathView base, int part) {
  std::size_t name = file_name_start(base);
  std::size_t dot = base.rfind(static_cast<PathChar>('.'));
  Path path(base.substr(0, dot != PathView::npos && dot > name ? dot : base.size()));
  for (char c : "-" + std::to_string(part) + ".txt") path += static_cast<PathChar>(c);
  return path;
}

// --split. The file system replaces one file at a time, so every part is
// first written to a temporary file that is then discarded: a part that
// would be the deck, or that the disk cannot take, refuses them all before
// any takes its place. `deck` is still open, for the parts to tell that
// none of them is the deck.
int write_parts(const ImportArguments& arguments, const Deck& read, ReadingFile& deck,
                FileSystem& files, OutputStream& standard_error) {
  PathView path = arguments.deck;
  int parts = quiz_parts(read);
  std::vector<QuizFile> quizzes;
  for (int part = 1; part <= parts; ++part)
    quizzes.push_back(quiz_file(read, arguments.replace, part));
  std::vector<Path> paths;
  for (int part = 1; part <= parts; ++part)
    paths.push_back(part_path(arguments.to_file ? arguments.output : path, part));
  for (const Path& part : paths) {
    GuardedOutput output(files, part, DeviceOutput::refused);
    if (output.would_replace(deck.handle(), path)) {
      print(standard_error, import_message(part, "the output file is the deck itself"));
      return FAILURE;
    }
  }
  deck.close();
  if (!print_problems(path, quizzes, standard_error)) return FAILURE;
  for (bool trial : {true, false}) {
    for (std::size_t k = 0; k < paths.size(); ++k) {
      GuardedOutput output(files, paths[k], DeviceOutput::refused);
      std::string reason;
      if (!output.write(quizzes[k].bytes, reason) || (!trial && !output.commit(reason))) {
        print(standard_error, import_message(paths[k], failed("cannot be written", reason)));
        return FAILURE;
      }
    }
  }
  print(standard_error, summary_message(path, read, true));
  return SUCCESS;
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
  if (arguments.to_file && !arguments.split)
    output.emplace(files, arguments.output, DeviceOutput::refused);
  if (output && output->would_replace(file.handle(), path)) {
    output.reset();
    file.close();
    print(standard_error, import_message(arguments.output, "the output file is the deck itself"));
    return FAILURE;
  }
  std::string bytes;
  FileLoad loaded = load_whole_file(files, file.handle(), MAX_DECK_BYTES, bytes);
  std::string read_failure = files.failure_reason();
  if (!arguments.split) file.close();
  if (loaded == FileLoad::read_failed) {
    print(standard_error, import_message(path, failed("cannot be read", read_failure)));
    return FAILURE;
  }
  if (loaded == FileLoad::too_large) {
    print(standard_error,
          import_message(path, "larger than any deck that quibcards reads (4 MiB)"));
    return FAILURE;
  }

  DeckOptions options{arguments.field_separator, arguments.card_separator};
  DeckChoices choices{arguments.question_column, arguments.answer_column, false};
  Deck deck = read_deck(bytes, path_text(path), options, choices);
  if (!deck.unknown_column.empty()) {
    print(standard_error, unknown_column_message(path, deck.unknown_column));
    return FAILURE;
  }
  if (arguments.split) return write_parts(arguments, deck, file, files, standard_error);
  if (deck.cards.size() > static_cast<std::size_t>(MAX_CARDS)) {
    print(standard_error, too_many_cards_message(path, deck));
    return FAILURE;
  }
  std::vector<QuizFile> quizzes{quiz_file(deck, arguments.replace)};
  if (!print_problems(path, quizzes, standard_error)) return FAILURE;
  const QuizFile& quiz = quizzes[0];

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
  print(standard_error, summary_message(path, deck, false));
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
