#include "text/utf8.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

}  // namespace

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

void append_utf8(std::string& utf8, char32_t code) {
  if (code < 0x80) {
    utf8 += static_cast<char>(code);
  } else if (code < 0x800) {
    utf8 += static_cast<char>(0xC0 | (code >> 6));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (code >> 12));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (code >> 18));
    utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string utf8_from_utf16(std::u16string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    char32_t code = text[k];
    bool high = code >= 0xD800 && code <= 0xDBFF;
    bool low = code >= 0xDC00 && code <= 0xDFFF;
    if (high && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[k + 1] - 0xDC00);
      ++k;
    } else if (high || low) {
      code = REPLACEMENT;
    }
    append_utf8(utf8, code);
  }
  return utf8;
}

std::string utf8_from_utf32(std::u32string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (char32_t code : text) append_utf8(utf8, code);
  return utf8;
}
