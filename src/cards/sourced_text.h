#ifndef QUIBMAKE_CARDS_SOURCED_TEXT_H
#define QUIBMAKE_CARDS_SOURCED_TEXT_H

#include <cstddef>
#include <string>
#include <vector>

// A text taken out of a deck, each character with the place in the deck's
// characters that it came from, so that a character the handheld lacks can
// be named at its line and column of the deck.
struct SourcedText {
  std::u32string characters;
  // One for each character: its index in the deck's characters. A
  // character that a reference or a cloze stands for has the place where
  // that begins.
  std::vector<std::size_t> places;

  void add(char32_t character, std::size_t place) {
    characters += character;
    places.push_back(place);
  }
  bool empty() const { return characters.empty(); }
};

#endif
