#include "io/utf8.h"

std::size_t utf8_character(const unsigned char* bytes, std::size_t size, std::size_t at,
                           char32_t& code) {
  unsigned first = bytes[at];
  if (first < 0x80) {
    code = first;
    return 1;
  }
  std::size_t length = first >= 0xC2 && first < 0xE0   ? 2
                       : first >= 0xE0 && first < 0xF0 ? 3
                       : first >= 0xF0 && first < 0xF5 ? 4
                                                       : 0;
  if (length == 0 || size - at < length) return 0;
  char32_t value = first & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    unsigned next = bytes[at + k];
    if ((next & 0xC0) != 0x80) return 0;
    value = value << 6 | (next & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  code = value;
  return length;
}
