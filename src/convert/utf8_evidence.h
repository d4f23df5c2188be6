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
  // Most files are ASCII throughout, and this runs for every line: the
  // bytes are gathered 32 at once, in two 16-byte vectors as the
  // processor's registers take them, the last 32 overlapping those
  // before, so that no byte of a line is looked at alone.
  static bool all_ascii(const unsigned char* text, std::size_t size) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    constexpr std::size_t STEP = 32;
    if (size < STEP) {
      unsigned seen = 0;
      for (std::size_t at = 0; at < size; ++at) seen |= text[at];
      return seen < 0x80;
    }
    typedef std::uint64_t Words __attribute__((vector_size(16)));
    Words seen = {0, 0};
    Words first, second;
    for (std::size_t at = 0; at + STEP < size; at += STEP) {
      std::memcpy(&first, text + at, sizeof first);
      std::memcpy(&second, text + at + sizeof first, sizeof second);
      seen |= first | second;
    }
    std::memcpy(&first, text + size - STEP, sizeof first);
    std::memcpy(&second, text + size - sizeof second, sizeof second);
    seen |= first | second;
    return ((seen[0] | seen[1]) & HIGH_BITS) == 0;
  }

  void weigh(const unsigned char* text, std::size_t size);

  int file_line_ = 1;
  int first_utf8_line_ = 0;
  bool other_bytes_ = false;
};

#endif
