#include "convert/utf8_evidence.h"

#include "text/beyond_ascii.h"
#include "text/utf8.h"

void Utf8Evidence::weigh(const unsigned char* text, std::size_t size) {
  const unsigned char* end = text + size;
  for (const unsigned char* at = first_beyond_ascii(text, end); at < end;
       at = first_beyond_ascii(at, end)) {
    char32_t code;
    std::size_t length = utf8_character(text, size, static_cast<std::size_t>(at - text), code);
    if (length == 0) {
      other_bytes_ = true;
      return;
    }
    if (first_utf8_line_ == 0) first_utf8_line_ = file_line_;
    at += length;
  }
}
