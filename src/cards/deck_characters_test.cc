#include "cards/deck_characters.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/separators.h"

namespace {

template <typename Text>
Text repeated(const Text& text, int times) {
  Text whole;
  for (int k = 0; k < times; ++k) whole += text;
  return whole;
}

TEST(DeckCharacters, ReadAsThePageReadsAFile) {
  const struct {
    const char* what;
    std::string bytes;
    std::u32string characters;
    DeckEncoding encoding;
  } cases[] = {
      {"UTF-8", "caf\xC3\xA9\t\xE2\x82\xAC\n", U"caf\u00e9\t\u20ac\n", DeckEncoding::utf8},
      {"UTF-8 with its mark", "\xEF\xBB\xBFq\ta", U"q\ta", DeckEncoding::utf8},
      {"UTF-16, little-endian", std::string("\xFF\xFEq\0\t\0\xE9\0\r\0\n\0", 12), U"q\t\u00e9\n",
       DeckEncoding::utf16},
      {"UTF-16, big-endian, a pair and a lone surrogate",
       std::string("\xFE\xFF\xD8\x3D\xDE\x00\xDC\x00\0x\0", 11), U"\U0001F600\uFFFDx\uFFFD",
       DeckEncoding::utf16},
      {"UTF-16 without its mark", std::string("q\0\t\0a\0\n\0", 8), U"q\ta\n", DeckEncoding::utf16},
      // UTF-16 without a mark where more than half of one parity's bytes
      // are zero, and fewer than one in ten of the other's.
      {"six zeros in eleven pairs", std::string("a\0b\0c\0d\0e\0f\0ghijklmnop", 22),
       U"abcdef\u6867\u6a69\u6c6b\u6e6d\u706f", DeckEncoding::utf16},
      {"five zeros in ten pairs", std::string("a\0b\0c\0d\0e\0fghijklmno", 20),
       std::u32string(U"a\0b\0c\0d\0e\0fghijklmno", 20), DeckEncoding::utf8},
      {"one zero of the other parity in eleven pairs",
       std::string(2, '\0') + repeated(std::string("a\0", 2), 10),
       std::u32string(1, U'\0') + std::u32string(10, U'a'), DeckEncoding::utf16},
      {"two zeros of the other parity in twenty pairs",
       std::string(4, '\0') + repeated(std::string("a\0", 2), 18),
       std::u32string(4, U'\0') + repeated(std::u32string(U"a\0", 2), 18), DeckEncoding::utf8},
      {"the handheld's characters", "caf\xE9\t\x80\x85", U"caf\u00e9\t\u20ac\u2026",
       DeckEncoding::handheld},
      {"line ends", "a\r\nb\rc\n\r\n", U"a\nb\nc\n\n", DeckEncoding::utf8},
      {"letters and marks composed",
       "e\xCC\x81 E\xCC\x80 n\xCC\x83 S\xCC\x8C y\xCC\x88 c\xCC\xA7 x\xCC\x81 \xCC\x81",
       U"\u00e9 \u00c8 \u00f1 \u0160 \u00ff \u00e7 x\u0301 \u0301", DeckEncoding::utf8},
      // ASCII is read eight bytes at a time: what is not ASCII stands at
      // each place of such a run, a line end and a mark across two runs.
      {"UTF-8 between the runs",
       "0123456\xC3\xA9" "89abcdef\xE2\x82\xAC" "0123456e\xCC\x81" "9abcdef\r\nxyz",
       U"0123456\u00e9" "89abcdef\u20ac" "0123456\u00e9" "9abcdef\nxyz", DeckEncoding::utf8},
      {"line ends inside runs of ASCII", "0123456789a\r\nbcdefghij\rklmnopqr",
       U"0123456789a\nbcdefghij\nklmnopqr", DeckEncoding::utf8},
      {"the handheld's characters between the runs",
       "0123456\xE9" "89abcdef\x80" "0123456e\r\nxyz\xFF",
       U"0123456\u00e9" "89abcdef\u20ac" "0123456e\nxyz\u00ff", DeckEncoding::handheld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeckCharacters read = deck_characters(c.bytes);
    EXPECT_EQ(read.characters, c.characters);
    EXPECT_EQ(read.encoding, c.encoding);
  }
}

TEST(Separators, TypedAsWordsEscapesOrAsTheyStand) {
  const struct {
    const char* typed;
    std::u32string separator;
    const char* shown;
  } cases[] = {
      {"tab", U"\t", "tab"},
      {"TAB", U"\t", "tab"},
      {"\\t", U"\t", "tab"},
      {"newline", U"\n", "newline"},
      {"\\n", U"\n", "newline"},
      {"\\n\\n", U"\n\n", "\\n\\n"},
      {" - ", U" - ", " - "},
      {";", U";", ";"},
      {"\\x", U"\\x", "\\x"},
      {"tabs", U"tabs", "tabs"},
      {"\xE2\x86\x92", U"\u2192", "\xE2\x86\x92"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(separator_of_typed(c.typed), c.separator);
    EXPECT_EQ(typed_of_separator(c.separator), c.shown);
  }
  EXPECT_EQ(separator_of_header(U"Comma"), U",");
  EXPECT_EQ(separator_of_header(U"pipe"), U"|");
  EXPECT_EQ(separator_of_header(U"space"), U" ");
  EXPECT_EQ(separator_of_header(U":"), U":");
  EXPECT_EQ(separator_of_header(U"colon"), U":");
  EXPECT_EQ(separator_of_header(U"commas"), U"");
}

}  // namespace
