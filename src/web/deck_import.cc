#include "web/deck_import.h"

#include <algorithm>


#include "cards/deck_detection.h"
#include "cards/deck_writer.h"
#include "cards/quiz_of_deck.h"
#include "cards/separators.h"
#include "cards/summary.h"
#include "text/handheld_forms.h"
#include "text/utf8.h"
#include "web/json_text.h"

namespace {

void append_json(std::string& json, const std::u32string& text) {
  ::append_json(json, utf8_from_utf32(text));
}

}  // namespace

std::string deck_offer_json(const Deck& deck) {
  std::string json = "{\"cards\":" + std::to_string(deck.cards.size()) + ",\"first\":[";
  for (std::size_t k = 0; k < deck.cards.size() && k < OFFERED_CARDS; ++k) {
    json += k == 0 ? "[" : ",[";
    append_json(json, deck.cards[k].question.characters);
    json += ",";
    append_json(json, deck.cards[k].answer.characters);
    json += "]";
  }
  json += "],\"field_separator\":";
  append_json(json, typed_of_separator(deck.layout.field_separator));
  json += ",\"card_separator\":";
  append_json(json, typed_of_separator(deck.layout.card_separator));
  std::string name = utf8_from_utf32(deck.name);
  json += ",\"name\":";
  append_json(json, name);
  json += ",\"file_name\":";
  append_json(json, question_file_name(name));
  json += ",\"made\":";
  append_json(json, cards_made(deck));
  json += ",\"columns\":[";
  for (std::size_t k = 0; k < deck.columns.size(); ++k) {
    json += k == 0 ? "{\"name\":" : ",{\"name\":";
    append_json(json, deck.columns[k].name);
    json += ",\"first\":";
    append_json(json, deck.columns[k].first);
    json += "}";
  }
  json += "],\"question_column\":" + std::to_string(deck.question_column + 1) +
          ",\"answer_column\":" + std::to_string(deck.answer_column + 1) + ",\"parts\":[";
  int parts = quiz_parts(deck);
  for (int part = 1; parts > 1 && part <= parts; ++part) {
    std::size_t first = static_cast<std::size_t>(part - 1) * MAX_CARDS + 1;
    std::size_t last = std::min(deck.cards.size(), first + MAX_CARDS - 1);
    std::string part_name_utf8 = utf8_from_utf32(part_name(deck, part));
    json += (part == 1 ? "{\"first\":" : ",{\"first\":") + std::to_string(first) +
            ",\"last\":" + std::to_string(last) + ",\"name\":";
    append_json(json, part_name_utf8);
    json += ",\"file_name\":";
    append_json(json, question_file_name(part_name_utf8));
    json += "}";
  }
  json += "],\"changes\":[";
  std::vector<std::string> phrases = change_phrases(deck.changes);
  for (std::size_t k = 0; k < phrases.size(); ++k) {
    if (k > 0) json += ",";
    append_json(json, phrases[k]);
  }
  json += "]}";
  return json;
}

std::string cards_of_database(const unsigned char* bytes, std::size_t size) {
  Database database = read_database(bytes, size);
  if (database.refusal != DatabaseRefusal::none) return {};
  return deck_of_database(database);
}

std::string handheld_forms_json() {
  std::string json = "{";
  for (char32_t c : characters_with_handheld_form()) {
    if (json.size() > 1) json += ",";
    json += "\"" + std::to_string(static_cast<unsigned long>(c)) + "\":";
    append_json(json, handheld_form(c));
  }
  return json + "}";
}
