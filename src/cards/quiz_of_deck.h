#ifndef QUIBMAKE_CARDS_QUIZ_OF_DECK_H
#define QUIBMAKE_CARDS_QUIZ_OF_DECK_H

#include <cstddef>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "questions/limits.h"

// The quiz a deck becomes: the database name, then each card's question
// line and answer line.

// For the editor: UTF-8, each line ended by a line feed but the last.
std::string quiz_text(const Deck& deck);

enum class QuizProblemKind {
  // A character that no byte of the handheld stands for: the deck is
  // refused.
  outside_character,
  // U+0000 or U+001A, which would cut the question file's text short: the
  // deck is refused.
  cutting_character,
  // A line longer than quibmake takes: written all the same.
  question_too_long,
  answer_too_long,
  // More cards than quibmake takes: written all the same.
  too_many_cards,
  // An empty side, which stays a record line of its own.
  question_empty,
  answer_empty,
};

struct QuizProblem {
  QuizProblemKind kind = QuizProblemKind::outside_character;
  // In the deck; for a card, where it begins. Line 0 for the name when it
  // comes from no line of the deck (the file's name).
  DeckPosition position;
  // The card, counted from 1; for too_many_cards the first past the limit.
  int card = 0;
  char32_t character = 0;
  // The line's length in bytes, and the most that quibmake takes of it;
  // for too_many_cards the number of cards.
  std::size_t length = 0;
  std::size_t limit = 0;
};

struct QuizFile {
  // The question file in the handheld's bytes: CR LF between lines, and
  // after the last line only where it is an empty answer, so that it stays
  // a record line. Empty where the deck is refused.
  std::string bytes;
  bool refused = false;
  std::vector<QuizProblem> problems;
};

// The question file for quibmake. With `replace`, a character that has an
// obvious handheld form (text/handheld_forms.h) takes it.
QuizFile quiz_file(const Deck& deck, bool replace);

// The most cards one quiz holds: two record lines each.
constexpr int MAX_CARDS = MAX_RECORDS / 2;

#endif
