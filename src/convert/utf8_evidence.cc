#include "convert/utf8_evidence.h"

#include <cstdint>
#include <cstring>

#include "text/utf8.h"

void Utf8Evidence::weigh(const unsigned char* text, std::size_t size) {
  for (std::size_t at = 0; at < size;) {
    // The ASCII between accents, a word at a time.
    std::uint64_t word;
    if (size - at >= sizeof word) {
      std::memcpy(&word, text + at, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        at += sizeof word;
        continue;
      }
    }
    if (text[at] < 0x80) {
      ++at;
      continue;
    }
    char32_t code;
    std::size_t length = utf8_character(text, size, at, code);
    if (length == 0) {
      other_bytes_ = true;
      return;
    }
    if (first_utf8_line_ == 0) first_utf8_line_ = file_line_;
    at += length;
  }
}
