#include "cards/handheld_forms.h"

namespace {

constexpr char32_t FULL_WIDTH_FIRST = 0xFF01;
constexpr char32_t FULL_WIDTH_LAST = 0xFF5E;
constexpr char32_t FULL_WIDTH_OFFSET = 0xFF01 - 0x21;

constexpr struct {
  char32_t character;
  std::u32string_view form;
} FORMS[] = {
    {0x2007, U"\u00A0"}, {0x202F, U"\u00A0"}, {0x2009, U" "},  {0x200A, U" "},
    {0x2010, U"-"},      {0x2011, U"-"},      {0x2012, U"-"},  {0x2212, U"-"},
    {0x2032, U"'"},      {0x2033, U"\""},     {0xFB01, U"fi"}, {0xFB02, U"fl"},
};

// Full-width '!' to '~', as ASCII; one form for each.
constexpr char32_t ASCII_FORMS[FULL_WIDTH_LAST - FULL_WIDTH_FIRST + 1] = {
    U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7', U'8', U'9', U':', U';', U'<', U'=', U'>',
    U'?', U'@', U'A', U'B', U'C', U'D', U'E',  U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M',
    U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\',
    U']', U'^', U'_', U'`', U'a', U'b', U'c',  U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k',
    U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's', U't', U'u', U'v', U'w', U'x', U'y', U'z',
    U'{', U'|', U'}', U'~',
};
static_assert(ASCII_FORMS[0] + FULL_WIDTH_OFFSET == FULL_WIDTH_FIRST, "'!' is U+FF01");

}  // namespace

std::u32string_view handheld_form(char32_t character) {
  if (character >= FULL_WIDTH_FIRST && character <= FULL_WIDTH_LAST)
    return std::u32string_view(&ASCII_FORMS[character - FULL_WIDTH_FIRST], 1);
  for (const auto& form : FORMS)
    if (form.character == character) return form.form;
  return {};
}
