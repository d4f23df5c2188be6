#include "cards/character_references.h"

#include "text/handheld_characters.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t FIRST_LATIN1 = 0xA0;
constexpr std::size_t LONGEST_REFERENCE = 12;

// The names of U+00A0 to U+00FF, in order.
constexpr std::u32string_view LATIN1_NAMES[] = {
    U"nbsp",   U"iexcl",  U"cent",   U"pound",  U"curren", U"yen",    U"brvbar", U"sect",
    U"uml",    U"copy",   U"ordf",   U"laquo",  U"not",    U"shy",    U"reg",    U"macr",
    U"deg",    U"plusmn", U"sup2",   U"sup3",   U"acute",  U"micro",  U"para",   U"middot",
    U"cedil",  U"sup1",   U"ordm",   U"raquo",  U"frac14", U"frac12", U"frac34", U"iquest",
    U"Agrave", U"Aacute", U"Acirc",  U"Atilde", U"Auml",   U"Aring",  U"AElig",  U"Ccedil",
    U"Egrave", U"Eacute", U"Ecirc",  U"Euml",   U"Igrave", U"Iacute", U"Icirc",  U"Iuml",
    U"ETH",    U"Ntilde", U"Ograve", U"Oacute", U"Ocirc",  U"Otilde", U"Ouml",   U"times",
    U"Oslash", U"Ugrave", U"Uacute", U"Ucirc",  U"Uuml",   U"Yacute", U"THORN",  U"szlig",
    U"agrave", U"aacute", U"acirc",  U"atilde", U"auml",   U"aring",  U"aelig",  U"ccedil",
    U"egrave", U"eacute", U"ecirc",  U"euml",   U"igrave", U"iacute", U"icirc",  U"iuml",
    U"eth",    U"ntilde", U"ograve", U"oacute", U"ocirc",  U"otilde", U"ouml",   U"divide",
    U"oslash", U"ugrave", U"uacute", U"ucirc",  U"uuml",   U"yacute", U"thorn",  U"yuml",
};

// The other named characters of the set: ASCII's and Windows-1252's.
constexpr struct {
  std::u32string_view name;
  char32_t character;
} OTHER_NAMES[] = {
    {U"amp", U'&'},      {U"lt", U'<'},       {U"gt", U'>'},       {U"quot", U'"'},
    {U"apos", U'\''},    {U"euro", 0x20AC},   {U"sbquo", 0x201A},  {U"fnof", 0x0192},
    {U"bdquo", 0x201E},  {U"hellip", 0x2026}, {U"dagger", 0x2020}, {U"Dagger", 0x2021},
    {U"circ", 0x02C6},   {U"permil", 0x2030}, {U"Scaron", 0x0160}, {U"lsaquo", 0x2039},
    {U"OElig", 0x0152},  {U"Zcaron", 0x017D}, {U"lsquo", 0x2018},  {U"rsquo", 0x2019},
    {U"ldquo", 0x201C},  {U"rdquo", 0x201D},  {U"bull", 0x2022},   {U"ndash", 0x2013},
    {U"mdash", 0x2014},  {U"tilde", 0x02DC},  {U"trade", 0x2122},  {U"scaron", 0x0161},
    {U"rsaquo", 0x203A}, {U"oelig", 0x0153},  {U"zcaron", 0x017E}, {U"Yuml", 0x0178},
};

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

int hex_value(char32_t c) {
  if (is_digit(c)) return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

char32_t numbered(unsigned long long number) {
  if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF))
    return REPLACEMENT;
  if (number >= 0x80 && number < FIRST_LATIN1)
    return handheld_character(static_cast<unsigned char>(number));
  return static_cast<char32_t>(number);
}

std::size_t numeric_reference(std::u32string_view text, char32_t& character) {
  bool hex = text.size() > 2 && (text[2] == U'x' || text[2] == U'X');
  std::size_t k = hex ? 3 : 2;
  std::size_t first_digit = k;
  unsigned long long number = 0;
  for (; k < text.size() && k < LONGEST_REFERENCE; ++k) {
    int digit = hex ? hex_value(text[k]) : (is_digit(text[k]) ? int(text[k] - U'0') : -1);
    if (digit < 0) break;
    number = number * (hex ? 16 : 10) + static_cast<unsigned long long>(digit);
  }
  if (k == first_digit || k >= text.size() || text[k] != U';') return 0;
  character = numbered(number);
  return k + 1;
}

}  // namespace

std::size_t character_reference(std::u32string_view text, char32_t& character) {
  if (text.size() < 3 || text[0] != U'&') return 0;
  if (text[1] == U'#') return numeric_reference(text, character);
  std::size_t semicolon = text.substr(0, LONGEST_REFERENCE + 1).find(U';');
  if (semicolon == std::u32string_view::npos || semicolon > LONGEST_REFERENCE) return 0;
  std::u32string_view name = text.substr(1, semicolon - 1);
  for (std::size_t k = 0; k < sizeof LATIN1_NAMES / sizeof LATIN1_NAMES[0]; ++k) {
    if (LATIN1_NAMES[k] == name) {
      character = FIRST_LATIN1 + static_cast<char32_t>(k);
      return semicolon + 1;
    }
  }
  for (const auto& other : OTHER_NAMES) {
    if (other.name == name) {
      character = other.character;
      return semicolon + 1;
    }
  }
  return 0;
}
