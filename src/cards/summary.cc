#include "cards/summary.h"

namespace {

std::string counted(long long number, const char* one, const char* many) {
  return std::to_string(number) + " " + (number == 1 ? one : many);
}

}  // namespace

std::string card_count(std::size_t cards) {
  return counted(static_cast<long long>(cards), "card", "cards");
}

std::string cards_made(const Deck& deck) {
  std::string made = card_count(deck.cards.size());
  if (deck.changes.cloze_notes > 0 && deck.changes.notes != static_cast<int>(deck.cards.size()))
    made += " from " + counted(deck.changes.notes, "note", "notes");
  return made;
}

std::vector<std::string> change_phrases(const DeckChanges& changes) {
  std::vector<std::string> phrases;
  if (changes.comments > 0)
    phrases.push_back(counted(changes.comments, "comment", "comments") + " skipped");
  if (changes.skipped_headers > 0)
    phrases.push_back(counted(changes.skipped_headers, "header line", "header lines") + " skipped");
  if (changes.html_cards > 0)
    phrases.push_back("HTML removed from " + counted(changes.html_cards, "card", "cards"));
  if (changes.media_dropped > 0)
    phrases.push_back(counted(changes.media_dropped, "media reference", "media references") +
                      " dropped");
  if (changes.joined_fields > 0)
    phrases.push_back(counted(changes.joined_fields, "field", "fields") +
                      " with line breaks joined");
  if (changes.dropped_fields > 0) {
    std::string phrase =
        counted(changes.dropped_fields, "field", "fields") + " of further columns dropped";
    for (std::size_t k = 0; k < changes.dropped_columns.size(); ++k)
      phrase += (k == 0 ? " (" : ", ") + changes.dropped_columns[k];
    if (!changes.dropped_columns.empty()) phrase += ")";
    phrases.push_back(phrase);
  }
  if (changes.cloze_notes_cut > 0)
    phrases.push_back(counted(changes.cloze_notes_cut, "cloze note", "cloze notes") +
                      " cut to the first card, the deck's cards being too large");
  return phrases;
}
