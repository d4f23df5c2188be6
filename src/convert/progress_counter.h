#ifndef QUIBMAKE_CONVERT_PROGRESS_COUNTER_H
#define QUIBMAKE_CONVERT_PROGRESS_COUNTER_H

#include <cassert>
#include <cstddef>
#include <string_view>

// The number of the next progress line, kept as the decimal text the line
// shows and counted up in place: the first pass prints one for every
// record line, and this way none of them costs a division.
class ProgressCounter {
 public:
  ProgressCounter() {
    // Zeros ahead of the first digit stop a carry there.
    for (char& digit : text_) digit = '0';
    text_[LINE_FEED_AT] = '\n';
  }

  // The number, then a line feed: "0\n", "1\n", and so on.
  std::string_view line() const {
    return std::string_view(text_ + first_digit_, sizeof text_ - first_digit_);
  }

  void count_up() {
    std::size_t digit = LINE_FEED_AT - 1;
    while (text_[digit] == '9') {
      text_[digit] = '0';
      assert(digit > 0 && "the counter has room for every int");
      --digit;
    }
    if (digit < first_digit_) {
      first_digit_ = digit;
      text_[digit] = '1';
    } else {
      ++text_[digit];
    }
  }

 private:
  // The digits of the largest int, then the line feed.
  static constexpr std::size_t LINE_FEED_AT = 10;
  char text_[LINE_FEED_AT + 1];
  std::size_t first_digit_ = LINE_FEED_AT - 1;
};

#endif
