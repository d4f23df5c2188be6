#include "text/handheld_characters.h"

#include <gtest/gtest.h>

namespace {

TEST(HandheldTable, EveryByteHasOneCharacterAndBack) {
  for (int byte = 0; byte < 256; ++byte) {
    char16_t character = handheld_character(static_cast<unsigned char>(byte));
    EXPECT_EQ(handheld_byte(character), byte) << byte;
  }
}

TEST(HandheldTable, FollowWhatwgWindows1252) {
  const struct {
    unsigned char byte;
    char16_t character;
  } cases[] = {
      {0x00, 0x0000}, {0x0D, 0x000D}, {0x1A, 0x001A}, {0x41, u'A'},    {0x7F, 0x007F},
      {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x8C, 0x0152},  {0x8D, 0x008D},
      {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},  {0x93, 0x201C},
      {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014}, {0x85, 0x2026},  {0x99, 0x2122},
      {0x9D, 0x009D}, {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0},  {0xE9, 0x00E9},
      {0xFF, 0x00FF},
  };
  for (const auto& c : cases) EXPECT_EQ(handheld_character(c.byte), c.character) << int(c.byte);
}

// All 256 entries, written out from the WHATWG Encoding Standard's index
// of windows-1252 for 0x80 to 0x9F (its undefined bytes as the C1 controls
// of their number); every other byte is the character of its own number.
TEST(HandheldTable, AllEntries) {
  const char16_t high[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
  };
  for (int byte = 0; byte < 256; ++byte) {
    char16_t expected = byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte);
    EXPECT_EQ(handheld_character(static_cast<unsigned char>(byte)), expected) << byte;
  }
}

TEST(HandheldTable, CharactersOutsideTheSetHaveNoByte) {
  // The C1 controls whose bytes Windows-1252 defines, and what lies beyond
  // the set: Cyrillic, CJK, an emoji past the 16-bit range, U+FFFD.
  const char32_t outside[] = {0x0080, 0x0085, 0x009F, 0x0100, 0x0416,
                              0x65E5, 0x1F989, 0xFFFD, 0x201B};
  for (char32_t character : outside)
    EXPECT_EQ(handheld_byte(character), NOT_HANDHELD) << static_cast<unsigned>(character);
}

}  // namespace
