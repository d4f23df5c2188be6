#ifndef QUIBMAKE_WEB_DECK_IMPORT_H
#define QUIBMAKE_WEB_DECK_IMPORT_H

#include <cstddef>
#include <string>

#include "cards/deck.h"
#include "pdb/reader.h"

// The page's offer to import a deck, and the quiz it imports, from the
// shared deck reader (src/cards/).

// How many cards the offer shows before it is imported.
constexpr std::size_t OFFERED_CARDS = 5;

// What the offer and the summary after the import show, as JSON: the
// number of cards, the first few as question and answer, the separators as
// read ("tab", "newline" or the characters), the database name, the
// question file's name for it, the cards made (and the notes they came
// from), the columns with their names and the first card's text and
// those of the question and the answer (from 1), where the deck is larger
// than a quiz the quizzes it is split into (their first and last cards
// from 1, their names and their question files' names), and what the
// import changed, one phrase each:
// {"cards":2,"first":[["q","a"],...],"field_separator":"tab",
//  "card_separator":"newline","name":"Capitals","file_name":"Capitals.txt",
//  "made":"2 cards","columns":[{"name":"Front","first":"q"},...],
//  "question_column":1,"answer_column":2,"parts":[],
//  "changes":["HTML removed from 2 cards"]}
std::string deck_offer_json(const Deck& deck);

// Every character that has an obvious handheld form and that form, as
// JSON, for the button that replaces them: {"8199":"\u00a0",...}, keyed by
// code point (text/handheld_forms.h).
std::string handheld_forms_json();

// The deck that "Save cards" gives for the quiz's database (cards/deck_writer.h).
std::string cards_of_database(const unsigned char* bytes, std::size_t size);

#endif
