#include "quibcards/messages.h"

#include <cstdio>

#include "cards/summary.h"
#include "display/display.h"
#include "display/shown_text.h"
#include "questions/limits.h"
#include "text/utf8.h"
#include "tools/tool_messages.h"

namespace {

std::string code_point(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

std::string place(PathView deck, DeckPosition position) {
  std::string text = shown_path(deck, TerminalCharset::other);
  if (position.line > 0)
    text += ":" + std::to_string(position.line) + ":" + std::to_string(position.column);
  return text;
}

std::string side(int card, const char* which) {
  return "card " + std::to_string(card) + "'s " + which;
}

// Text from the deck, with no byte that could steer a terminal.
std::string shown(const std::string& utf8) {
  return terminal_text(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), false,
                       TerminalCharset::other);
}

}  // namespace

std::string import_message(std::string_view text) { return tool_message("quibcards", text); }

std::string import_message(PathView deck, std::string_view text) {
  return tool_message("quibcards", deck, text);
}

std::string problem_message(PathView deck, const QuizProblem& problem, bool by_card) {
  std::string where = place(deck, problem.position) + ": ";
  if (by_card) {
    // A package's cards have no line that the user could find.
    bool character = problem.kind == QuizProblemKind::outside_character ||
                     problem.kind == QuizProblemKind::cutting_character;
    where = shown_path(deck, TerminalCharset::other) + ": ";
    if (character && problem.position.line > 0)
      where += "card " + std::to_string(problem.card) + ": ";
  }
  switch (problem.kind) {
    case QuizProblemKind::outside_character:
      return import_message(where + (problem.position.line == 0 ? "the name holds " : "") +
                            code_point(problem.character) +
                            ", which is not among the handheld's characters");
    case QuizProblemKind::cutting_character:
      return import_message(where + (problem.position.line == 0 ? "the name holds " : "") +
                            code_point(problem.character) +
                            ", which would end the question file's text");
    case QuizProblemKind::question_too_long:
    case QuizProblemKind::answer_too_long: {
      bool question = problem.kind == QuizProblemKind::question_too_long;
      return import_message(where + side(problem.card, question ? "question" : "answer") + " has " +
                            std::to_string(problem.length) + " characters, more than the " +
                            std::to_string(problem.limit) + " that quibmake takes");
    }
    case QuizProblemKind::question_empty:
      return import_message(where + side(problem.card, "question") + " is empty");
    case QuizProblemKind::answer_empty:
      return import_message(where + side(problem.card, "answer") + " is empty");
  }
  return {};
}

std::string question_file_summary(PathView file, DeckEncoding encoding) {
  const char* read_as = encoding == DeckEncoding::utf8    ? "UTF-8"
                        : encoding == DeckEncoding::utf16 ? "UTF-16"
                                                          : "the handheld's characters";
  return import_message(file, std::string("a question file in ") + read_as +
                                  ", written in the handheld's characters");
}

std::string more_problems_message(PathView deck, std::size_t more) {
  return import_message(deck, "\xE2\x80\xA6 and " + std::to_string(more) + " more like these");
}

std::string replace_message(PathView deck, std::size_t with_form, std::size_t outside) {
  return import_message(deck, std::to_string(with_form) + " of the " + std::to_string(outside) +
                                  " characters have a handheld form: run again with --replace");
}

std::string unknown_column_message(PathView deck, const std::string& column) {
  return import_message(deck, "no column " + shown(column) +
                                  " in the deck: --columns takes a number from 1 or a name "
                                  "that #columns: gives");
}

std::string too_many_cards_message(PathView deck, const Deck& read) {
  return too_many_cards_message(deck, read.cards.size());
}

std::string too_many_cards_message(PathView deck, std::size_t cards) {
  return import_message(deck, card_count(cards) + ", more than the " +
                                  std::to_string(MAX_CARDS) + " that a quiz holds: --split makes " +
                                  std::to_string(quiz_parts(cards)) + " quizzes of them");
}

namespace {

std::string summary_text(std::string text, const DeckChanges& changes) {
  for (const std::string& phrase : change_phrases(changes)) text += "; " + shown(phrase);
  return text;
}

}  // namespace

std::string summary_message(PathView deck, const Deck& read, bool split) {
  if (split)
    return parts_summary_message(deck, cards_made(read), part_name(read, 1),
                                 part_name(read, quiz_parts(read)), read.changes);
  return import_message(deck, summary_text(cards_made(read) + " for the database " +
                                               shown(utf8_from_utf32(read.name)),
                                           read.changes));
}

std::string parts_summary_message(PathView deck, const std::string& made,
                                  const std::u32string& first, const std::u32string& last,
                                  const DeckChanges& changes) {
  return import_message(deck, summary_text(made + " for the databases " +
                                               shown(utf8_from_utf32(first)) + " to " +
                                               shown(utf8_from_utf32(last)),
                                           changes));
}

namespace {

std::string count_of(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string collection_words(const PackageRead& read) {
  return "its collection " + read.collection;
}

std::string with_detail(const std::string& text, const std::string& detail) {
  return detail.empty() ? text : text + " (" + shown(detail) + ")";
}

}  // namespace

std::string package_refusal_message(PathView package, const PackageRead& read) {
  const std::string& detail = read.detail;
  std::string text;
  switch (read.refusal) {
    case PackageRefusal::none:
      return {};
    case PackageRefusal::no_support:
      text = "an Anki package, and this quibcards was built without package support";
      break;
    case PackageRefusal::not_zip:
      text = with_detail("not a zip archive, as every Anki package is", detail);
      break;
    case PackageRefusal::no_collection:
      text = "an Anki package holds a collection, and this zip archive has none";
      break;
    case PackageRefusal::climbing_path:
      text = "refused: the zip archive names " + shown(detail) + ", a path that climbs out of it";
      break;
    case PackageRefusal::collection_too_large:
      text = collection_words(read) + " is larger than the " + mebibytes(MAX_COLLECTION_BYTES) +
             " that quibcards reads";
      break;
    case PackageRefusal::undecodable_collection:
      text = with_detail(collection_words(read) + " does not decompress", detail);
      break;
    case PackageRefusal::unreadable_collection:
      text = with_detail(collection_words(read) + " is no database that SQLite can open", detail);
      break;
    case PackageRefusal::other_schema:
      text = with_detail(collection_words(read) + " is not an Anki collection", detail);
      break;
    case PackageRefusal::too_many_fields:
      text = collection_words(read) + " has a note with more fields than its note type " +
             shown(detail) + " names";
      break;
    case PackageRefusal::unknown_deck:
      text = "no deck " + shown(detail) +
             " in the package: --deck takes a deck's full name, as Languages::French";
      break;
    case PackageRefusal::unknown_field:
      text = "no field " + shown(detail) +
             " in the note types of the cards read: --columns takes two fields by name";
      break;
    case PackageRefusal::cannot_read:
      text = failed("cannot be read", detail);
      break;
  }
  return import_message(package, text);
}

std::string not_for_package_message(PathView package) {
  return import_message(package,
                        "an Anki package takes no --quiz, --field-separator or --card-separator");
}

std::string deck_only_for_package_message(PathView deck) {
  return import_message(deck, "--deck picks a deck of an Anki package, and this is none");
}

std::string card_problem_message(PathView package, const PackageCardProblem& problem) {
  return import_message(package, "card " + std::to_string(problem.card) + " (" +
                                     shown(problem.template_name) + "): its template names " +
                                     shown(problem.field) + ", a field its note type lacks");
}

std::string card_problems_refusal(PathView package, std::size_t problems) {
  return import_message(package, "refused: no question file written, since " +
                                     card_count(problems) + " cannot be made");
}

std::string package_summary(PathView package, const PackageRead& read) {
  std::string text = read.collection + ": " + count_of(read.cards, "card", "cards") + " of " +
                     count_of(read.notes, "note", "notes");
  if (read.suspended_cards > 0)
    text += "; " + count_of(read.suspended_cards, "suspended card", "suspended cards") + " read";
  if (read.media_cards > 0)
    text += "; " + count_of(read.media_cards, "card names", "cards name") + " media, not read";
  std::string lines = import_message(package, text);
  for (const PackageDeck& deck : read.decks)
    lines += import_message(package, "deck " + shown(deck.name) + ": " +
                                         count_of(deck.cards, "card", "cards"));
  return lines;
}
