#ifndef QUIBMAKE_CARDS_DECK_WRITER_H
#define QUIBMAKE_CARDS_DECK_WRITER_H

#include <string>
#include <string_view>

#include "pdb/reader.h"

// A deck that flashcard apps import (Anki's "Notes in Plain Text",
// Quizlet, a spreadsheet): UTF-8 without a byte order mark, a card a line
// as question, tab, answer, each line ending in a line feed. A text that
// holds a tab or a line break, or starts with '#', a double quote or
// "tags:" (which Anki would take for a comment, a quoted field or its tags
// line), stands in double quotes, each quote in it doubled.

// Adds one card; both texts are UTF-8.
void append_card(std::string& deck, std::string_view question, std::string_view answer);

// The deck of an accepted database: Anki's header lines "#separator:tab",
// "#html:false" (each field is text as it stands) and "#deck:" with the
// database's name, then its records in the handheld's characters, paired
// in order: a last question without its answer is a card with an empty
// answer.
std::string deck_of_database(const Database& database);

#endif
