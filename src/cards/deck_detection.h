#ifndef QUIBMAKE_CARDS_DECK_DETECTION_H
#define QUIBMAKE_CARDS_DECK_DETECTION_H

#include <string>
#include <string_view>

// Whether a file or a pasted text looks like a deck of flashcards rather
// than a question file, so that the page offers to import it: its name
// ends in .tsv or .csv (any case), its header at the top holds one of Anki's
// header lines, or most of its non-empty lines hold a tab. `file_name` is UTF-8,
// empty for pasted text.
bool looks_like_deck(std::string_view bytes, std::string_view file_name);

// The question file's name for a database name: the name with ".txt",
// each character that file names cannot hold (/ \ : * ? " < > | and the
// controls) as '_'. UTF-8 both ways.
std::string question_file_name(std::string_view database_name);

#endif
