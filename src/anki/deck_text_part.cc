#include "anki/package.h"

// A card's line never starts with '#' (its fields are quoted) and holds no
// line feed (one in a field is a blank there), so the header is the lines
// that start with '#' and each further line is a card.
std::string deck_text_part(std::string_view deck_text, std::size_t first, std::size_t count) {
  std::size_t at = 0;
  while (at < deck_text.size() && deck_text[at] == '#') {
    std::size_t end = deck_text.find('\n', at);
    at = end == std::string_view::npos ? deck_text.size() : end + 1;
  }
  std::string part(deck_text.substr(0, at));
  for (std::size_t card = 0; at < deck_text.size() && card < first + count; ++card) {
    std::size_t end = deck_text.find('\n', at);
    end = end == std::string_view::npos ? deck_text.size() : end + 1;
    if (card >= first) part.append(deck_text.substr(at, end - at));
    at = end;
  }
  return part;
}
