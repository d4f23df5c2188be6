#ifndef QUIBMAKE_CARDS_DECK_H
#define QUIBMAKE_CARDS_DECK_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cards/deck_characters.h"
#include "cards/deck_reader.h"
#include "cards/sourced_text.h"
#include "questions/limits.h"

// The separators a user gives, typed as separator_of_typed takes them
// (cards/separators.h); empty for what the deck itself says.
struct DeckOptions {
  std::string field_separator;
  std::string card_separator;
};

// What else a user picks.
struct DeckChoices {
  // The question's and the answer's column, each by its number from 1 or
  // by the name "#columns:" gives it, in UTF-8; empty for what the deck
  // says.
  std::string question_column;
  std::string answer_column;
  // Whether separators that are the deck's own count as none chosen: the
  // page's boxes show the deck's own until the user changes them.
  bool own_separators_unchosen = false;
};

struct Card {
  SourcedText question;
  SourcedText answer;
  // Where the card begins in the deck's characters.
  std::size_t place = 0;
};

// What reading the deck changed, for its summary.
struct DeckChanges {
  // Cards whose question or answer had HTML removed.
  int html_cards = 0;
  // [sound:...] and <img ...> dropped from questions and answers.
  int media_dropped = 0;
  // Questions and answers whose line breaks became blanks.
  int joined_fields = 0;
  // The notes read, and those of them with clozes, each a card for every
  // cloze number; a note cut to its first card where the deck's cards
  // would hold too many characters.
  int notes = 0;
  int cloze_notes = 0;
  int cloze_notes_cut = 0;
  // Fields with text that are neither question nor answer nor a column
  // that the headers name as no card text, and the names that "#columns:"
  // gives their columns, in UTF-8, each once.
  int dropped_fields = 0;
  std::vector<std::string> dropped_columns;
  // Lines skipped: comments, and header lines that Anki skips too.
  int comments = 0;
  int skipped_headers = 0;
};

// Adds what reading one part of a deck changed to what the parts before it
// changed, each dropped column's name once.
void add_changes(DeckChanges& total, const DeckChanges& part);

// A column of the deck, for the page's lists of them.
struct DeckColumn {
  // As "#columns:" names it; empty without.
  std::u32string name;
  // The first card's text in it, one line.
  std::u32string first;
};

struct Deck {
  DeckCharacters text;
  DeckLayout layout;
  std::vector<Card> cards;
  // The database name: the "#deck:" value after its last "::", else the
  // file's name without its extension, else "Flashcards"; at most the
  // characters that a name takes.
  std::u32string name;
  DeckChanges changes;
  // Where each line of the deck's characters begins, for deck_position.
  std::vector<std::size_t> line_starts;
  // As many as the widest card or "#columns:" has, and those that the
  // question and the answer come from, counted from 0.
  std::vector<DeckColumn> columns;
  std::size_t question_column = 0;
  std::size_t answer_column = 1;
  // A column the options name that the deck does not have, as given;
  // empty where both are found. The cards are then none.
  std::string unknown_column;
};

// The characters of a database name, each a byte of the handheld: the
// name line's bytes but its line feed.
constexpr std::size_t DECK_NAME_CHARACTERS = name_limit(true);

// The largest deck that is read: far more than the cards of any quiz a
// handheld takes (1500 cards of two 200-byte lines, 600 KB), and little
// enough to read whole, in a program or in the page: reading takes about 35
// bytes of memory for each byte of the deck, 140 MB at most.
constexpr std::size_t MAX_DECK_BYTES = 4 * 1024 * 1024;

// Reads a deck: tab-separated, CSV (a name that ends in .csv, or a
// "#separator:" of comma or semicolon) or as the options separate it, with
// Anki's header lines at its top. `file_name` is UTF-8, a path or a name
// alone; empty for pasted text.
Deck read_deck(std::string_view bytes, std::string_view file_name, const DeckOptions& options,
               const DeckChoices& choices = {});

// A place in the deck's characters as the line and the column an editor
// shows, both counted from 1.
struct DeckPosition {
  int line = 0;
  int column = 0;
};
DeckPosition deck_position(const Deck& deck, std::size_t place);

#endif
