#ifndef QUIBMAKE_CARDS_DECK_WRITER_H
#define QUIBMAKE_CARDS_DECK_WRITER_H

#include <cstddef>
#include <functional>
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

// The same deck handed to `part` a piece at a time, each of about
// DECK_PART bytes and the last one shorter, so that a writer needs no
// buffer as large as the whole deck.
constexpr std::size_t DECK_PART = 64 * 1024;
void deck_of_database_in_parts(const Database& database,
                               const std::function<void(std::string_view part)>& part);

#endif
