#include "web/package_read.h"

#include "tools/package_texts.h"
#include "tools/tool_messages.h"
#include "web/json_text.h"

std::string package_read_json(const PackageRead& read, std::string_view file_name) {
  // A page built without the libraries says so in its own words: quibcards's
  // would name a program that the user does not run.
  bool supported = read.refusal != PackageRefusal::no_support;
  std::string json = std::string("{\"supported\":") + (supported ? "true" : "false") +
                     ",\"refusal\":";
  append_json(json, read.refusal == PackageRefusal::none || !supported
                        ? std::string()
                        : tool_message("quibcards", file_name, package_refusal_text(read)));
  json += ",\"deck_text\":";
  append_json(json, read.deck_text);
  json += ",\"decks\":[";
  for (std::size_t k = 0; k < read.decks.size(); ++k) {
    json += k == 0 ? "{\"name\":" : ",{\"name\":";
    append_json(json, read.decks[k].name);
    json += ",\"cards\":" + std::to_string(read.decks[k].cards) + "}";
  }
  json += "],\"collection\":";
  append_json(json, read.collection);
  json += ",\"cards\":" + std::to_string(read.cards) + ",\"notes\":" +
          std::to_string(read.notes) + ",\"suspended_cards\":" +
          std::to_string(read.suspended_cards) + ",\"media_cards\":" +
          std::to_string(read.media_cards) + ",\"problems\":[";
  for (std::size_t k = 0; k < read.problems.size(); ++k) {
    if (k > 0) json += ",";
    append_json(json, card_problem_text(read.problems[k]));
  }
  return json + "]}";
}
