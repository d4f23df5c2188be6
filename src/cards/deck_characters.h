#ifndef QUIBMAKE_CARDS_DECK_CHARACTERS_H
#define QUIBMAKE_CARDS_DECK_CHARACTERS_H

#include <string>
#include <string_view>

// How a deck's bytes were read.
enum class DeckEncoding { utf8, utf16, handheld };

struct DeckCharacters {
  // Every line ends in a line feed alone, a letter and a combining mark
  // stand as the handheld's one letter where it has one, and no byte order
  // mark is left.
  std::u32string characters;
  DeckEncoding encoding = DeckEncoding::utf8;
};

// A deck's characters from its bytes, read as the page reads any file:
// UTF-16 where its byte order mark says so or its zero bytes are UTF-16's
// (text/utf16_detection.h), UTF-8 where the bytes are
// well-formed UTF-8 (a mark or not), and otherwise the handheld's own
// characters, as a spreadsheet on Windows saves them. CR LF and a lone CR
// end a line as a line feed does.
DeckCharacters deck_characters(std::string_view bytes);

#endif
