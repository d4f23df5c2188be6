#include "cards/separators.h"

#include "cards/deck_characters.h"
#include "cards/words.h"
#include "text/utf8.h"

namespace {

constexpr char32_t TAB = U'\t';
constexpr char32_t LINE_FEED = U'\n';

}  // namespace

std::u32string separator_of_typed(std::string_view typed) {
  std::u32string characters = deck_characters(typed).characters;
  if (same_word(characters, U"tab")) return U"\t";
  if (same_word(characters, U"newline")) return U"\n";
  std::u32string separator;
  for (std::size_t k = 0; k < characters.size(); ++k) {
    if (characters[k] == U'\\' && k + 1 < characters.size() &&
        (characters[k + 1] == U't' || characters[k + 1] == U'n')) {
      separator += characters[++k] == U't' ? TAB : LINE_FEED;
    } else {
      separator += characters[k];
    }
  }
  return separator;
}

std::string typed_of_separator(const std::u32string& separator) {
  if (separator == U"\t") return "tab";
  if (separator == U"\n") return "newline";
  std::string typed;
  for (char32_t c : separator) {
    if (c == TAB)
      typed += "\\t";
    else if (c == LINE_FEED)
      typed += "\\n";
    else
      append_utf8(typed, c);
  }
  return typed;
}

std::u32string separator_of_header(const std::u32string& value) {
  const struct {
    std::u32string_view word;
    char32_t separator;
  } words[] = {
      {U"tab", TAB}, {U"comma", U','}, {U"semicolon", U';'}, {U"pipe", U'|'}, {U"space", U' '},
      {U"colon", U':'}};
  for (const auto& word : words)
    if (same_word(value, word.word)) return std::u32string(1, word.separator);
  if (value.size() == 1) return value;
  return {};
}
