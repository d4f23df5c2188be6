#ifndef QUIBMAKE_CARDS_DECK_READER_H
#define QUIBMAKE_CARDS_DECK_READER_H

#include <cstddef>
#include <functional>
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
  // Header lines taken, and those skipped: an unknown key, a value the key
  // does not take, no colon at all.
  int taken_lines = 0;
  int skipped_lines = 0;
  // Where the cards begin: after the last header line.
  std::size_t cards_start = 0;
};

// Which lines at the top of a deck are its header.
enum class HeaderBlock {
  // Every line that starts with '#', as Anki reads its header: one it does
  // not know is skipped and the header goes on.
  every_hash_line,
  // Only the lines Anki writes: the header ends at any other, which is a
  // card. For the separators a user chooses, in which '#' may start a card.
  known_lines,
};

DeckHeaders read_headers(const std::u32string& deck, HeaderBlock block);

// How the cards and their fields are separated.
struct DeckLayout {
  std::u32string field_separator = U"\t";
  std::u32string card_separator = U"\n";
  // Whether a line that starts with '#' is a comment, as Anki reads a deck
  // by its own layout; never in the separators a user chooses.
  bool comments = false;
};

// A card as the deck holds it: its fields as they stand, the quotes of a
// quoted field taken off and each doubled quote in it made one.
struct DeckRecord {
  std::vector<SourcedText> fields;
  // Where the card begins in the deck's characters.
  std::size_t place = 0;
};

// Takes each card as it is read; it may move from the record.
using RecordTaker = std::function<void(DeckRecord&)>;

// The cards from `start` on, each handed to `take` in the deck's order,
// so that no more than one is held here: blank lines (or blank stretches
// between cards) skipped. A field is in quotes only where a quote opens it
// and its closing quote ends it; other quotes are text. Where the field
// and the card separator are one, the fields alternate: question, answer,
// question... Gives the lines skipped as comments.
int read_records(const std::u32string& deck, std::size_t start, const DeckLayout& layout,
                 const RecordTaker& take);

// The fields of one line as the layout separates them, quotes taken off:
// the columns of "#columns:".
std::vector<std::u32string> split_line(const std::u32string& line, const DeckLayout& layout);

// Comma, semicolon or pipe for a CSV file: a semicolon where the first line
// holds more of them than commas outside quotes, as spreadsheets write CSV
// where the decimal mark is a comma; a pipe where it holds pipes and
// neither of the others outside quotes.
char32_t csv_separator(const std::u32string& deck, std::size_t start);

#endif
