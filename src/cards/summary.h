#ifndef QUIBMAKE_CARDS_SUMMARY_H
#define QUIBMAKE_CARDS_SUMMARY_H

#include <string>
#include <vector>

#include "cards/deck.h"

// What reading a deck skipped and changed, one phrase each, in the order
// of the rules: "2 comments skipped", "1 header line skipped", "HTML
// removed from 2 cards", "1 media reference dropped", "3 fields with line
// breaks joined", "4 fields of further columns dropped (Tags, Extra)".
// None where nothing changed.
std::vector<std::string> change_phrases(const DeckChanges& changes);

// "1 card" or "12 cards".
std::string card_count(std::size_t cards);

// The cards, and where cloze notes made more than one card each, the
// notes they came from: "12 cards from 5 notes".
std::string cards_made(const Deck& deck);

#endif
