#ifndef QUIBMAKE_CARDS_QUIZ_OF_DECK_H
#define QUIBMAKE_CARDS_QUIZ_OF_DECK_H

#include <cstddef>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "questions/limits.h"

// The quiz a deck becomes: the database name, then each card's question
// line and answer line.

// The most cards one quiz holds: two record lines each.
constexpr int MAX_CARDS = MAX_RECORDS / 2;

// A deck of more cards than a quiz holds is split into quizzes of
// MAX_CARDS cards each in the deck's order, the last the rest. Part 0 is
// the whole deck; part N (from 1) has the deck's name with " N" added,
// within the name's characters, the deck's name shortened first.
int quiz_parts(const Deck& deck);
int quiz_parts(std::size_t cards);
std::u32string part_name(const Deck& deck, int part);

// For the editor: UTF-8, each line ended by a line feed but the last.
std::string quiz_text(const Deck& deck, int part = 0);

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
  // An empty side, which stays a record line of its own.
  question_empty,
  answer_empty,
};

struct QuizProblem {
  QuizProblemKind kind = QuizProblemKind::outside_character;
  // In the deck; for a card, where it begins. Line 0 for the name when it
  // comes from no line of the deck (the file's name).
  DeckPosition position;
  // The card, counted from 1 in the deck.
  int card = 0;
  char32_t character = 0;
  // The line's length in bytes, and the most that quibmake takes of it.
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

// The question file for quibmake of the part. With `replace`, a character
// that has an obvious handheld form (text/handheld_forms.h) takes it.
QuizFile quiz_file(const Deck& deck, bool replace, int part = 0);

#endif
