#ifndef QUIBMAKE_CARDS_DECK_READER_H
#define QUIBMAKE_CARDS_DECK_READER_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cards/sourced_text.h"

// What Anki's header lines at the top of a deck say ("#separator:tab",
// "#html:true", "#deck:Geography::Capitals", "#tags column:3", ...).
struct DeckHeaders {
  // The separator that "#separator:" names; empty without one.
  std::u32string separator;
  // "#html:true" or "#html:false"; unset without the line.
  std::optional<bool> html;
  // The value of "#columns:" as it stands, split by the field separator
  // once that is known.
  std::optional<std::u32string> columns;
  std::optional<std::u32string> deck;
  // The columns that "#guid column:", "#notetype column:", "#deck column:"
  // and "#tags column:" name, counted from 0: never card text.
  std::vector<std::size_t> other_columns;
  // Where the cards begin: after the last header line.
  std::size_t cards_start = 0;
};

DeckHeaders read_headers(const std::u32string& deck);

// How the cards and their fields are separated.
struct DeckLayout {
  std::u32string field_separator = U"\t";
  std::u32string card_separator = U"\n";
};

// A card as the deck holds it: its fields as they stand, the quotes of a
// quoted field taken off and each doubled quote in it made one.
struct DeckRecord {
  std::vector<SourcedText> fields;
  // Where the card begins in the deck's characters.
  std::size_t place = 0;
};

// The cards from `start` on, blank lines (or blank stretches between
// cards) skipped.
std::vector<DeckRecord> read_records(const std::u32string& deck, std::size_t start,
                                     const DeckLayout& layout);

// The fields of one line as the layout separates them, quotes taken off:
// the columns of "#columns:".
std::vector<std::u32string> split_line(const std::u32string& line, const DeckLayout& layout);

// Comma or semicolon for a CSV file: a semicolon where the first line holds
// more of them than commas outside quotes, as spreadsheets write CSV where
// the decimal mark is a comma.
char32_t csv_separator(const std::u32string& deck, std::size_t start);

#endif
