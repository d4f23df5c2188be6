#ifndef QUIBMAKE_CARDS_QUESTION_FILE_QUIZ_H
#define QUIBMAKE_CARDS_QUESTION_FILE_QUIZ_H

#include <string_view>

#include "cards/deck_characters.h"
#include "cards/quiz_of_deck.h"

// A question file that an editor saved in UTF-8 or UTF-16, read by the
// rules a deck is read by (cards/deck_characters.h), in the handheld's
// characters: line by line, the name line first, each line ended by CR LF
// where the file ended it. A character is written as a deck's is
// (cards/handheld_bytes.h); one that the handheld lacks refuses the file,
// named at its line and column, counted from 1.
struct QuestionFileQuiz {
  QuizFile file;
  // How the bytes were read.
  DeckEncoding encoding = DeckEncoding::utf8;
};
QuestionFileQuiz quiz_of_question_file(std::string_view bytes, bool replace);

#endif
