#include "text/utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A character at the end of the bytes given: whole, or cut short where the
// buffer goes on with the rest of it, so that a read past `size` would
// find a character.
TEST(Utf8Character, ACharacterCutShortAtTheEndIsNone) {
  const struct {
    std::string buffer;
    std::size_t size;
    std::size_t at;
    std::size_t length;
    char32_t code;
  } cases[] = {
      {"\xC3\xA9", 2, 0, 2, 0xE9},
      {"\xC3\xA9", 1, 0, 0, 0},
      {"x\xE2\x82\xAC", 4, 1, 3, 0x20AC},
      {"x\xE2\x82\xAC", 3, 1, 0, 0},
      {"x\xE2\x82\xAC", 2, 1, 0, 0},
      {"\xF0\x9F\x98\x80", 4, 0, 4, 0x1F600},
      {"\xF0\x9F\x98\x80", 3, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffer.substr(0, c.size));
    char32_t code = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.buffer.data());
    EXPECT_EQ(utf8_character(bytes, c.size, c.at, code), c.length);
    EXPECT_EQ(code, c.code);
  }
  // A block of exactly one byte, no zero after it: AddressSanitizer sees a
  // read past it.
  std::unique_ptr<unsigned char[]> cut(new unsigned char[1]{0xC3});
  char32_t code = 0;
  EXPECT_EQ(utf8_character(cut.get(), 1, 0, code), 0u);
}

}  // namespace
