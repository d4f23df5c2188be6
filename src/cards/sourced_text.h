#ifndef QUIBMAKE_CARDS_SOURCED_TEXT_H
#define QUIBMAKE_CARDS_SOURCED_TEXT_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A text taken out of a deck, each character with the place in the deck's
// characters that it came from, so that a character the handheld lacks can
// be named at its line and column of the deck.
struct SourcedText {
  std::u32string characters;
  // One for each character: its index in the deck's characters. A
  // character that a reference or a cloze stands for has the place where
  // that begins. 32 bits hold every index of the largest deck that is read
  // (MAX_DECK_BYTES), in half the memory of a size_t.
  std::vector<std::uint32_t> places;

  void add(char32_t character, std::size_t place) {
    assert(place <= UINT32_MAX);
    characters += character;
    places.push_back(static_cast<std::uint32_t>(place));
  }
  // The `size` characters that stand one after another from `place` on.
  void add_run(const char32_t* run, std::size_t size, std::size_t place) {
    characters.append(run, size);
    std::size_t before = places.size();
    places.resize(before + size);
    assert(place + size <= UINT32_MAX);
    for (std::size_t k = 0; k < size; ++k) places[before + k] = static_cast<std::uint32_t>(place + k);
  }
  // The characters [first, end) of `from`, with their places.
  void add_part(const SourcedText& from, std::size_t first, std::size_t end) {
    characters.append(from.characters, first, end - first);
    places.insert(places.end(), from.places.begin() + static_cast<std::ptrdiff_t>(first),
                  from.places.begin() + static_cast<std::ptrdiff_t>(end));
  }
  void reserve(std::size_t size) {
    characters.reserve(size);
    places.reserve(size);
  }
  void shrink_to_fit() {
    characters.shrink_to_fit();
    places.shrink_to_fit();
  }
  void clear() {
    characters.clear();
    places.clear();
  }
  bool empty() const { return characters.empty(); }
};

#endif
