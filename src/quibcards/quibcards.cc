#include "quibcards/quibcards.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "anki/package.h"
#include "anki/package_file.h"
#include "cards/deck.h"
#include "cards/question_file_quiz.h"
#include "cards/quiz_of_deck.h"
#include "cards/summary.h"
#include "display/shown_text.h"
#include "io/path_name.h"
#include "io/reading_file.h"
#include "quibcards/command_line.h"
#include "quibcards/messages.h"
#include "text/handheld_forms.h"
#include "tools/guarded_input.h"
#include "tools/tool_messages.h"
#include "tools/tool_run.h"

namespace {

constexpr int SUCCESS = TOOL_SUCCESS;
constexpr int FAILURE = TOOL_FAILURE;

// The problems of one kind that are listed; a deck's thousand empty
// answers would bury whatever else there is to say.
constexpr std::size_t LISTED_PROBLEMS = 10;

bool print(OutputStream& stream, std::string_view text) { return stream.write_text(text); }

// Lists the quizzes' problems, at most LISTED_PROBLEMS of a kind and then
// how many more there are; false where a character refused the deck, which
// is then said.
bool print_problems(PathView deck, const std::vector<QuizFile>& quizzes,
                    OutputStream& standard_error, bool by_card) {
  std::map<QuizProblemKind, std::size_t> total;
  for (const QuizFile& quiz : quizzes)
    for (const QuizProblem& problem : quiz.problems) ++total[problem.kind];
  std::map<QuizProblemKind, std::size_t> listed;
  bool refused = false;
  for (const QuizFile& quiz : quizzes) {
    for (const QuizProblem& problem : quiz.problems) {
      std::size_t count = ++listed[problem.kind];
      if (count <= LISTED_PROBLEMS) print(standard_error, problem_message(deck, problem, by_card));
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
// none of them is the deck; `summary` is said once they are written.
int write_part_files(const ImportArguments& arguments, const std::vector<QuizFile>& quizzes,
                     ReadingFile& deck, FileSystem& files, OutputStream& standard_error,
                     const std::string& summary, bool by_card) {
  PathView path = arguments.deck;
  std::vector<Path> paths;
  for (std::size_t part = 1; part <= quizzes.size(); ++part)
    paths.push_back(part_path(arguments.to_file ? arguments.output : path, static_cast<int>(part)));
  for (const Path& part : paths) {
    GuardedOutput output(files, part, DeviceOutput::refused);
    if (output.would_replace(deck.handle(), path)) {
      print(standard_error, import_message(part, "the output file is the deck itself"));
      return FAILURE;
    }
  }
  deck.close();
  if (!print_problems(path, quizzes, standard_error, by_card)) return FAILURE;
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
  print(standard_error, summary);
  return SUCCESS;
}

// `told_before` comes before the summary, and a package's problems are
// told `by_card`.
int write_parts(const ImportArguments& arguments, const Deck& read, ReadingFile& deck,
                FileSystem& files, OutputStream& standard_error,
                const std::string& told_before = "", bool by_card = false) {
  std::vector<QuizFile> quizzes;
  for (int part = 1; part <= quiz_parts(read); ++part)
    quizzes.push_back(quiz_file(read, arguments.replace, part));
  return write_part_files(arguments, quizzes, deck, files, standard_error,
                          told_before + summary_message(arguments.deck, read, true), by_card);
}

// --split of a package: its deck is read a quiz at a time, each part of
// MAX_CARDS cards a deck of its own that takes the part's name, so that a
// package of any number of cards takes a quiz's memory to read.
int write_package_parts(const ImportArguments& arguments, const PackageRead& read,
                        ReadingFile& deck, FileSystem& files, OutputStream& standard_error) {
  PathView path = arguments.deck;
  auto cards = static_cast<std::size_t>(read.cards);
  int parts = quiz_parts(cards);
  std::vector<QuizFile> quizzes;
  DeckChanges changes;
  std::u32string first, last;
  for (int part = 1; part <= parts; ++part) {
    std::size_t before = static_cast<std::size_t>(part - 1) * MAX_CARDS;
    std::string part_text = deck_text_part(read.deck_text, before, MAX_CARDS);
    Deck read_part = read_deck(part_text, path_text(path), DeckOptions{});
    read_part.name = part_name(read_part, part);
    if (part == 1) first = read_part.name;
    last = read_part.name;
    add_changes(changes, read_part.changes);
    quizzes.push_back(quiz_file(read_part, arguments.replace));
    for (QuizProblem& problem : quizzes.back().problems)
      problem.card += static_cast<int>(before);
  }
  return write_part_files(
      arguments, quizzes, deck, files, standard_error,
      package_summary(path, read) +
          parts_summary_message(path, card_count(cards), first, last, changes),
      true);
}

// The one question file to the output, then the summary.
int write_one(const ImportArguments& arguments, const QuizFile& quiz, GuardedInput& input,
              OutputStream& standard_output, OutputStream& standard_error,
              const std::string& summary) {
  int status = SUCCESS;
  if (arguments.to_file) {
    GuardedOutput::Ending ending =
        input.output->write_whole(quiz.bytes, import_message, import_message);
    print(standard_error, ending.messages);
    if (!ending.written) return FAILURE;
    if (ending.failed) status = FAILURE;
  } else if (!standard_output.write_question_file(quiz.bytes)) {
    print(standard_error, cannot_write_standard_output("quibcards", standard_output));
    return FAILURE;
  }
  print(standard_error, summary);
  return status;
}

// The deck's question file, or without --split; `told_before` comes
// before the summary, and a package's problems are told `by_card`.
int write_deck(const ImportArguments& arguments, const Deck& deck, GuardedInput& input,
               OutputStream& standard_output, OutputStream& standard_error,
               const std::string& told_before, bool by_card) {
  PathView path = arguments.deck;
  if (deck.cards.size() > static_cast<std::size_t>(MAX_CARDS)) {
    print(standard_error, too_many_cards_message(path, deck));
    return FAILURE;
  }
  std::vector<QuizFile> quizzes{quiz_file(deck, arguments.replace)};
  if (!print_problems(path, quizzes, standard_error, by_card)) return FAILURE;
  return write_one(arguments, quizzes[0], input, standard_output, standard_error,
                   told_before + summary_message(path, deck, false));
}

// Whether the open input is an Anki package, by its first bytes; the input
// is then read again from its start. False where it could not be read.
bool is_package(FileSystem& files, ReadingHandle file, bool& package) {
  PackageFile bytes(files, file);
  unsigned char magic[4];
  long got = bytes.read_at(0, magic, sizeof magic);
  if (got < 0) return false;
  package = looks_like_package(
      std::string_view(reinterpret_cast<const char*>(magic), static_cast<std::size_t>(got)));
  return files.seek(file, 0);
}

int import_package(const ImportArguments& arguments, GuardedInput& input, FileSystem& files,
                   OutputStream& standard_output, OutputStream& standard_error) {
  PathView path = arguments.deck;
  if (arguments.quiz || !arguments.field_separator.empty() || !arguments.card_separator.empty()) {
    print(standard_error, not_for_package_message(path));
    return FAILURE;
  }
  PackageChoices choices{arguments.picked_deck, arguments.question_column,
                         arguments.answer_column};
  PackageFile bytes(files, input.file->handle());
  PackageRead read = read_package(bytes, path_text(path), choices);
  if (read.refusal != PackageRefusal::none) {
    print(standard_error, package_refusal_message(path, read));
    return FAILURE;
  }
  if (!read.problems.empty()) {
    for (std::size_t k = 0; k < read.problems.size(); ++k) {
      if (k == LISTED_PROBLEMS) {
        print(standard_error, more_problems_message(path, read.problems.size() - k));
        break;
      }
      print(standard_error, card_problem_message(path, read.problems[k]));
    }
    print(standard_error, card_problems_refusal(path, read.problems.size()));
    return FAILURE;
  }
  // By its templates each card is a line of the deck, read a part at a
  // time; by --columns a line is a note, whose clozes make their cards.
  bool card_a_line = choices.question_field.empty();
  if (arguments.split && card_a_line)
    return write_package_parts(arguments, read, *input.file, files, standard_error);
  // Refused by its count, before its cards take memory.
  if (card_a_line && read.cards > MAX_CARDS) {
    print(standard_error, too_many_cards_message(path, static_cast<std::size_t>(read.cards)));
    return FAILURE;
  }
  Deck deck = read_deck(read.deck_text, path_text(path), DeckOptions{});
  if (arguments.split)
    return write_parts(arguments, deck, *input.file, files, standard_error,
                       package_summary(path, read), true);
  input.file->close();
  return write_deck(arguments, deck, input, standard_output, standard_error,
                    package_summary(path, read), true);
}

int import_deck(const ImportArguments& arguments, FileSystem& files, OutputStream& standard_output,
                OutputStream& standard_error) {
  PathView path = arguments.deck;
  GuardedInput input;
  std::string too_large =
      "larger than any deck that quibcards reads (" + mebibytes(MAX_DECK_BYTES) + ")";
  InputWords words{"quibcards", "the output file is the deck itself", too_large};
  // --split makes its outputs once the deck is read, which stays open for
  // them to tell that none of them is the deck.
  bool one_output = arguments.to_file && !arguments.split;
  if (open_guarded_input(files, path, one_output ? &arguments.output : nullptr,
                         DeviceOutput::refused, input) != InputRefusal::none) {
    print(standard_error, refusal_message(input, path, arguments.output, words));
    return FAILURE;
  }
  // A package has no size of its own that is too large: it is read where
  // it lies, never loaded whole.
  bool package = false;
  if (!is_package(files, input.file->handle(), package)) {
    input.refusal = InputRefusal::cannot_read;
    input.reason = files.failure_reason();
    input.output.reset();
    print(standard_error, refusal_message(input, path, arguments.output, words));
    return FAILURE;
  }
  if (package)
    return import_package(arguments, input, files, standard_output, standard_error);
  if (!arguments.picked_deck.empty()) {
    print(standard_error, deck_only_for_package_message(path));
    return FAILURE;
  }
  if (load_guarded_input(files, MAX_DECK_BYTES, input, arguments.split) != InputRefusal::none) {
    print(standard_error, refusal_message(input, path, arguments.output, words));
    return FAILURE;
  }
  const std::string& bytes = input.bytes;

  if (arguments.quiz) {
    QuestionFileQuiz read = quiz_of_question_file(bytes, arguments.replace);
    std::vector<QuizFile> quizzes{std::move(read.file)};
    if (!print_problems(path, quizzes, standard_error, false)) return FAILURE;
    return write_one(arguments, quizzes[0], input, standard_output, standard_error,
                     question_file_summary(path, read.encoding));
  }
  DeckOptions options{arguments.field_separator, arguments.card_separator};
  DeckChoices choices{arguments.question_column, arguments.answer_column, false};
  Deck deck = read_deck(bytes, path_text(path), options, choices);
  if (!deck.unknown_column.empty()) {
    print(standard_error, unknown_column_message(path, deck.unknown_column));
    return FAILURE;
  }
  if (arguments.split) return write_parts(arguments, deck, *input.file, files, standard_error);
  return write_deck(arguments, deck, input, standard_output, standard_error, "", false);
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
