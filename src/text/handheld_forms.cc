#include "text/handheld_forms.h"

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
};

}  // namespace

std::u32string handheld_form(char32_t character) {
  if (character >= FULL_WIDTH_FIRST && character <= FULL_WIDTH_LAST)
    return std::u32string(1, character - FULL_WIDTH_OFFSET);
  for (const auto& form : FORMS)
    if (form.character == character) return std::u32string(form.form);
  return {};
}

std::u32string characters_with_handheld_form() {
  std::u32string characters;
  for (const auto& form : FORMS) characters += form.character;
  for (char32_t c = FULL_WIDTH_FIRST; c <= FULL_WIDTH_LAST; ++c) characters += c;
  return characters;
}
