#ifndef QUIBMAKE_CONVERT_PROGRESS_LINES_H
#define QUIBMAKE_CONVERT_PROGRESS_LINES_H

#include <cassert>
#include <cstddef>

#include "io/console.h"

// The first pass's progress lines, one for each record line: "0\n", "1\n"
// and so on, as printf's "%i\n" writes them. The number is kept as the
// decimal text that the line shows and counted up in place, so that no
// line costs a division. Each line is one text to the console, which
// collects them.
class ProgressLines {
 public:
  explicit ProgressLines(Console& console);
  ProgressLines(const ProgressLines&) = delete;
  ProgressLines& operator=(const ProgressLines&) = delete;

  // Inline, below: it runs for every record line.
  void print_next();

 private:
  // The digits of the largest int, then the line feed.
  static constexpr std::size_t LINE_FEED_AT = 10;

  void count_up();

  Console& console_;
  // The next line; zeros ahead of its first digit stop a carry there.
  char line_[LINE_FEED_AT + 1];
  std::size_t first_digit_ = LINE_FEED_AT - 1;
};

inline void ProgressLines::print_next() {
  console_.write(line_ + first_digit_, LINE_FEED_AT + 1 - first_digit_);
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
