#ifndef QUIBMAKE_CARDS_HANDHELD_BYTES_H
#define QUIBMAKE_CARDS_HANDHELD_BYTES_H

#include <optional>
#include <string>

#include "cards/quiz_of_deck.h"

// ASCII is the handheld's own byte and has no other form; only the zero
// byte and 0x1A, which cut a line, are not their own.
inline bool is_own_handheld_byte(char32_t character) {
  return character < 0x80 && character != 0x00 && character != 0x1A;
}

// Appends to `bytes` the handheld's byte for `character`, or with
// `replace` its obvious handheld form (text/handheld_forms.h) where it
// has one. Where no byte stands for it, or it is U+0000 or U+001A, which
// would cut the question file's text short, appends nothing and gives the
// refusal.
std::optional<QuizProblemKind> append_handheld(std::string& bytes, char32_t character,
                                               bool replace);

#endif
