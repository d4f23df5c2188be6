#ifndef QUIBMAKE_CONVERT_UTF8_EVIDENCE_H
#define QUIBMAKE_CONVERT_UTF8_EVIDENCE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Whether a question file was saved as UTF-8, told from the texts that go
// to the handheld as the first pass meets them. The handheld shows each
// byte as one character, so an accent written in UTF-8 shows there as two
// or three wrong ones. A file is taken for UTF-8 only where some text
// holds a UTF-8 character beyond ASCII and every byte beyond ASCII belongs
// to one: a single Windows-1252 letter anywhere says the file is in the
// handheld's characters already.
class Utf8Evidence {
 public:
  // The next text of the file, `size` bytes; `ends_file_line` where its
  // line of the file ended with it, so that the next text starts the next
  // line.
  void see(const unsigned char* text, std::size_t size, bool ends_file_line) {
    if (!other_bytes_ && !all_ascii(text, size)) weigh(text, size);
    file_line_ += ends_file_line;
  }

  // The first line of the file, counted from 1, that holds a UTF-8
  // character beyond ASCII, where the texts seen are UTF-8; else 0.
  int utf8_line() const { return other_bytes_ ? 0 : first_utf8_line_; }

 private:
  // Most files are ASCII throughout: eight bytes are looked at at once.
  static bool all_ascii(const unsigned char* text, std::size_t size) {
    const std::uint64_t high_bits = 0x8080808080808080u;
    std::uint64_t seen = 0;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + at, 8);
      seen |= word;
    }
    for (; at < size; ++at) seen |= text[at];
    return (seen & high_bits) == 0;
  }

  void weigh(const unsigned char* text, std::size_t size);

  int file_line_ = 1;
  int first_utf8_line_ = 0;
  bool other_bytes_ = false;
};

#endif
