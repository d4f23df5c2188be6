#include "text/handheld_forms.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char32_t FULL_WIDTH_FIRST = 0xFF01;  // '!'
constexpr char32_t FULL_WIDTH_LAST = 0xFF5E;   // '~'
constexpr char32_t FULL_WIDTH_OFFSET = 0xFF01 - U'!';

constexpr struct {
  char32_t character;
  std::u32string_view form;
} FORMS[] = {
    {0x2007, U"\u00A0"}, {0x202F, U"\u00A0"}, {0x2009, U" "},  {0x200A, U" "},
    {0x2010, U"-"},      {0x2011, U"-"},      {0x2012, U"-"},  {0x2212, U"-"},
    {0x2032, U"'"},      {0x2033, U"\""},     {0xFB01, U"fi"}, {0xFB02, U"fl"},
    // Arrows and relations as one types them.
    {0x2192, U"->"},     {0x2190, U"<-"},     {0x2194, U"<->"}, {0x21D2, U"=>"},
    {0x2264, U"<="},     {0x2265, U">="},     {0x2260, U"!="},
    // Letters that Unicode does not decompose, as their plain letters.
    {0x0141, U"L"},      {0x0142, U"l"},      {0x0110, U"D"},  {0x0111, U"d"},
    {0x0126, U"H"},      {0x0127, U"h"},      {0x0131, U"i"},
};

struct PlainLetter {
  char32_t letter;
  char32_t plain;
};

// Sorted by letter.
constexpr PlainLetter PLAIN_LETTERS[] = {
#include "text/plain_letters_table.inc"
};

}  // namespace

std::u32string handheld_form(char32_t character) {
  if (character >= FULL_WIDTH_FIRST && character <= FULL_WIDTH_LAST)
    return std::u32string(1, character - FULL_WIDTH_OFFSET);
  for (const auto& form : FORMS)
    if (form.character == character) return std::u32string(form.form);
  const PlainLetter* found =
      std::lower_bound(std::begin(PLAIN_LETTERS), std::end(PLAIN_LETTERS), character,
                       [](const PlainLetter& row, char32_t c) { return row.letter < c; });
  if (found != std::end(PLAIN_LETTERS) && found->letter == character)
    return std::u32string(1, found->plain);
  return {};
}

std::u32string characters_with_handheld_form() {
  std::u32string characters;
  for (const auto& form : FORMS) characters += form.character;
  for (char32_t c = FULL_WIDTH_FIRST; c <= FULL_WIDTH_LAST; ++c) characters += c;
  for (const PlainLetter& row : PLAIN_LETTERS) characters += row.letter;
  return characters;
}
