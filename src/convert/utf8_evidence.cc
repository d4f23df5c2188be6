#include "convert/utf8_evidence.h"

#include "io/utf8.h"

void Utf8Evidence::weigh(const unsigned char* text, std::size_t size) {
  for (std::size_t at = 0; at < size;) {
    char32_t code;
    std::size_t length = utf8_character(text, size, at, code);
    if (length == 0) {
      other_bytes_ = true;
      return;
    }
    if (length > 1 && first_utf8_line_ == 0) first_utf8_line_ = file_line_;
    at += length;
  }
}
