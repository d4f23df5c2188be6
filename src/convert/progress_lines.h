#ifndef QUIBMAKE_CONVERT_PROGRESS_LINES_H
#define QUIBMAKE_CONVERT_PROGRESS_LINES_H

#include <cassert>
#include <cstddef>
#include <cstring>

#include "io/console.h"

// The first pass's progress lines, one for each record line: "0\n", "1\n"
// and so on, as printf's "%i\n" writes them. The number is kept as the
// decimal text that the line shows and counted up in place, so that no
// line costs a division. Where the console shows each text at once, each
// line is printed as it comes; elsewhere the lines are collected and
// printed together, as a call to the console costs more than a line.
class ProgressLines {
 public:
  explicit ProgressLines(Console& console);
  ProgressLines(const ProgressLines&) = delete;
  ProgressLines& operator=(const ProgressLines&) = delete;

  // Inline, below: it runs for every record line.
  void print_next();
  // Prints the lines collected so far; due before any other text.
  void print_collected();

 private:
  // The digits of the largest int, then the line feed.
  static constexpr std::size_t LINE_FEED_AT = 10;
  // A line is at most LINE_FEED_AT + 1 bytes. This many are copied: a
  // constant size that costs no call; the collected text then grows by the
  // line's own size.
  static constexpr std::size_t COPIED = 16;
  static constexpr std::size_t COLLECTED_SIZE = 1024;

  void count_up();

  Console& console_;
  bool collecting_;
  // The next line; zeros ahead of its first digit stop a carry there, and
  // the bytes after its line feed give room for a copy of COPIED bytes.
  char line_[LINE_FEED_AT + COPIED];
  std::size_t first_digit_ = LINE_FEED_AT - 1;
  std::size_t collected_size_ = 0;
  char collected_[COLLECTED_SIZE + COPIED];
};

inline void ProgressLines::print_next() {
  const char* line = line_ + first_digit_;
  std::size_t size = LINE_FEED_AT + 1 - first_digit_;
  if (collecting_) {
    std::memcpy(collected_ + collected_size_, line, COPIED);
    collected_size_ += size;
    if (collected_size_ >= COLLECTED_SIZE) print_collected();
  } else {
    console_.write(line, size);
  }
  count_up();
}

inline void ProgressLines::count_up() {
  std::size_t digit = LINE_FEED_AT - 1;
  while (line_[digit] == '9') {
    line_[digit] = '0';
    assert(digit > 0 && "the line has room for every int");
    --digit;
  }
  if (digit < first_digit_) {
    first_digit_ = digit;
    line_[digit] = '1';
  } else {
    ++line_[digit];
  }
}

#endif
