#ifndef QUIBMAKE_CONVERT_UTF8_EVIDENCE_H
#define QUIBMAKE_CONVERT_UTF8_EVIDENCE_H

#include <cstddef>

// Whether a question file was saved as UTF-8, told from the texts that go
// to the handheld as the first pass meets them. The handheld shows each
// byte as one character, so an accent written in UTF-8 shows there as two
// or three wrong ones. A file is taken for UTF-8 only where some text
// holds a UTF-8 character beyond ASCII and every byte beyond ASCII belongs
// to one: a single Windows-1252 letter anywhere says the file is in the
// handheld's characters already.
class Utf8Evidence {
 public:
  // The next text of the file, `size` bytes; `beyond_ascii` where the
  // reader found a byte beyond ASCII in it, so that an ASCII text costs
  // nothing here; `ends_file_line` where its line of the file ended with
  // it, so that the next text starts the next line.
  void see(const unsigned char* text, std::size_t size, bool beyond_ascii,
           bool ends_file_line) {
    if (beyond_ascii && !other_bytes_) weigh(text, size);
    file_line_ += ends_file_line;
  }

  // The first line of the file, counted from 1, that holds a UTF-8
  // character beyond ASCII, where the texts seen are UTF-8; else 0.
  int utf8_line() const { return other_bytes_ ? 0 : first_utf8_line_; }

 private:
  void weigh(const unsigned char* text, std::size_t size);

  int file_line_ = 1;
  int first_utf8_line_ = 0;
  bool other_bytes_ = false;
};

#endif
