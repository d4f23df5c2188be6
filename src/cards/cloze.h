#ifndef QUIBMAKE_CARDS_CLOZE_H
#define QUIBMAKE_CARDS_CLOZE_H

#include "cards/sourced_text.h"

// A cloze note's text ("{{c1::Paris}} is the capital of France", or with a
// hint, "{{c1::Paris::city}}") as a question and its answer.
struct Cloze {
  // Each cloze as "[...]", or as its hint in brackets: "[city]".
  SourcedText question;
  // Each cloze filled in.
  SourcedText answer;
};

// Whether the text holds a cloze.
bool holds_cloze(const SourcedText& text);

Cloze cloze_card(const SourcedText& text);

#endif
