#ifndef QUIBMAKE_CARDS_WORDS_H
#define QUIBMAKE_CARDS_WORDS_H

#include <string_view>

// The words a deck's reader knows (header keys, separator names, column
// names, a file's ending) are ASCII and taken in any case.

inline char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// Whether `text` is `word`, given in lower case, in any case of its ASCII
// letters.
inline bool same_word(std::u32string_view text, std::u32string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (ascii_lower(text[k]) != word[k]) return false;
  return true;
}

#endif
