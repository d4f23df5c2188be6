#include "text/composition.h"

namespace {

struct Composition {
  char32_t letter;
  char32_t mark;
  char32_t composed;
};

constexpr char32_t GRAVE = 0x0300;
constexpr char32_t ACUTE = 0x0301;
constexpr char32_t CIRCUMFLEX = 0x0302;
constexpr char32_t TILDE = 0x0303;
constexpr char32_t DIAERESIS = 0x0308;
constexpr char32_t RING = 0x030A;
constexpr char32_t CARON = 0x030C;
constexpr char32_t CEDILLA = 0x0327;

// Every letter of the handheld's set that Unicode decomposes into a letter
// and one mark: the accented letters of ISO-8859-1 and the five that
// Windows-1252 adds (S, Z with caron, Y with diaeresis). Æ, Ø, Ð, Þ and ß
// have no decomposition.
constexpr Composition COMPOSITIONS[] = {
    {U'A', GRAVE, 0xC0},      {U'E', GRAVE, 0xC8},      {U'I', GRAVE, 0xCC},
    {U'O', GRAVE, 0xD2},      {U'U', GRAVE, 0xD9},      {U'a', GRAVE, 0xE0},
    {U'e', GRAVE, 0xE8},      {U'i', GRAVE, 0xEC},      {U'o', GRAVE, 0xF2},
    {U'u', GRAVE, 0xF9},      {U'A', ACUTE, 0xC1},      {U'E', ACUTE, 0xC9},
    {U'I', ACUTE, 0xCD},      {U'O', ACUTE, 0xD3},      {U'U', ACUTE, 0xDA},
    {U'Y', ACUTE, 0xDD},      {U'a', ACUTE, 0xE1},      {U'e', ACUTE, 0xE9},
    {U'i', ACUTE, 0xED},      {U'o', ACUTE, 0xF3},      {U'u', ACUTE, 0xFA},
    {U'y', ACUTE, 0xFD},      {U'A', CIRCUMFLEX, 0xC2}, {U'E', CIRCUMFLEX, 0xCA},
    {U'I', CIRCUMFLEX, 0xCE}, {U'O', CIRCUMFLEX, 0xD4}, {U'U', CIRCUMFLEX, 0xDB},
    {U'a', CIRCUMFLEX, 0xE2}, {U'e', CIRCUMFLEX, 0xEA}, {U'i', CIRCUMFLEX, 0xEE},
    {U'o', CIRCUMFLEX, 0xF4}, {U'u', CIRCUMFLEX, 0xFB}, {U'A', TILDE, 0xC3},
    {U'N', TILDE, 0xD1},      {U'O', TILDE, 0xD5},      {U'a', TILDE, 0xE3},
    {U'n', TILDE, 0xF1},      {U'o', TILDE, 0xF5},      {U'A', DIAERESIS, 0xC4},
    {U'E', DIAERESIS, 0xCB},  {U'I', DIAERESIS, 0xCF},  {U'O', DIAERESIS, 0xD6},
    {U'U', DIAERESIS, 0xDC},  {U'Y', DIAERESIS, 0x178}, {U'a', DIAERESIS, 0xE4},
    {U'e', DIAERESIS, 0xEB},  {U'i', DIAERESIS, 0xEF},  {U'o', DIAERESIS, 0xF6},
    {U'u', DIAERESIS, 0xFC},  {U'y', DIAERESIS, 0xFF},  {U'A', RING, 0xC5},
    {U'a', RING, 0xE5},       {U'C', CEDILLA, 0xC7},    {U'c', CEDILLA, 0xE7},
    {U'S', CARON, 0x160},     {U's', CARON, 0x161},     {U'Z', CARON, 0x17D},
    {U'z', CARON, 0x17E},
};

}  // namespace

char32_t composed_letter(char32_t letter, char32_t mark) {
  // Every character of a deck is asked about: most are no mark at all.
  if (mark < GRAVE || mark > CEDILLA) return NO_COMPOSED_LETTER;
  for (const Composition& composition : COMPOSITIONS)
    if (composition.letter == letter && composition.mark == mark) return composition.composed;
  return NO_COMPOSED_LETTER;
}
