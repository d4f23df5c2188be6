#ifndef QUIBMAKE_CARDS_CLOZE_H
#define QUIBMAKE_CARDS_CLOZE_H

#include <vector>

#include "cards/sourced_text.h"

// A cloze note's text ("{{c1::Paris}} is the capital of {{c2::France}}",
// or with a hint, "{{c1::Paris::city}}") makes a card for each cloze
// number, as Anki makes them.

// The cloze numbers the text holds, each once, from the least; none where
// it holds no cloze.
std::vector<int> cloze_numbers(const SourcedText& text);

// Card `number`'s question: each cloze of that number as "[...]", or as
// its hint in brackets ("[city]"), and every other cloze as its text. With
// NO_CLOZE, the answer: every cloze filled in.
constexpr int NO_CLOZE = -1;
SourcedText cloze_text(const SourcedText& text, int number);

#endif
