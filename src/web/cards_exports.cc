// The page's calls into the deck reader and writer (src/cards/), and where
// JavaScript finds their results. Each result stays until the next call of
// its kind.

#include <emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "cards/deck.h"
#include "cards/deck_detection.h"
#include "cards/quiz_of_deck.h"
#include "web/deck_import.h"

namespace {

std::string last_offer;
Deck last_deck;
std::string last_quiz_text;
std::string last_cards;
std::string forms_json;

std::string_view view(const unsigned char* bytes, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace

extern "C" {

// Whether the page offers to import the file, or the text pasted into an
// empty editor (named ""): never a deck larger than any that is read.
EMSCRIPTEN_KEEPALIVE int quibmake_looks_like_deck(const char* file_name, const unsigned char* bytes,
                                                  std::size_t size) {
  return size <= MAX_DECK_BYTES && looks_like_deck(view(bytes, size), file_name) ? 1 : 0;
}

// Reads a deck with the separators typed and the columns chosen ("" for
// what the deck says; the deck's own separators as the boxes show them
// count as none chosen): the offer as JSON (web/deck_import.h).
EMSCRIPTEN_KEEPALIVE const char* quibmake_read_deck(const char* file_name,
                                                    const unsigned char* bytes, std::size_t size,
                                                    const char* field_separator,
                                                    const char* card_separator,
                                                    const char* question_column,
                                                    const char* answer_column) {
  last_deck = read_deck(view(bytes, size), file_name, {field_separator, card_separator},
                        {question_column, answer_column, true});
  last_offer = deck_offer_json(last_deck);
  return last_offer.c_str();
}
// The quiz that the last deck read imports: part 0 for the whole deck,
// else a part as the offer lists them, from 1.
EMSCRIPTEN_KEEPALIVE const char* quibmake_deck_quiz(int part) {
  last_quiz_text = part >= 0 && part <= quiz_parts(last_deck) ? quiz_text(last_deck, part) : "";
  return last_quiz_text.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_deck_quiz_size() { return last_quiz_text.size(); }

// The deck of a database the page made.
EMSCRIPTEN_KEEPALIVE const char* quibmake_cards(const unsigned char* database, std::size_t size) {
  last_cards = cards_of_database(database, size);
  return last_cards.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_cards_size() { return last_cards.size(); }

// The characters with an obvious handheld form and their forms, as JSON.
EMSCRIPTEN_KEEPALIVE const char* quibmake_handheld_forms() {
  if (forms_json.empty()) forms_json = handheld_forms_json();
  return forms_json.c_str();
}

}  // extern "C"
