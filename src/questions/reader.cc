#include "questions/reader.h"

#include <cassert>

namespace {

constexpr unsigned char END_OF_TEXT = 0x1A;

}  // namespace

LineStatus TextReader::read_more_and_cut(TextLine& line) {
  for (;;) {
    // No line feed ends a line here. With a full window the first
    // MAX_LINE_BYTES bytes are a line of their own: none of them is a
    // carriage return that a line feed follows.
    std::size_t available = static_cast<std::size_t>(end_ - next_);
    if (available >= LINE_WINDOW || (text_ended_ && !read_failed_ && available > 0)) {
      std::size_t size = available < MAX_LINE_BYTES ? available : MAX_LINE_BYTES;
      assert(unscanned_ >= next_ + size && "no line feed was found in the line");
      hand_out(line, size, next_ + size, false);
      return LineStatus::line_read;
    }
    if (read_failed_) return LineStatus::read_failed;
    if (text_ended_) return LineStatus::end_of_text;
    read_more();
    if (cut_line_at_line_feed(line)) return LineStatus::line_read;
  }
}

void TextReader::read_more() {
  if (next_ > block_) {
    std::size_t kept = static_cast<std::size_t>(end_ - next_);
    std::size_t moved_by = static_cast<std::size_t>(next_ - block_);
    std::memmove(block_, next_, kept);
    block_place_ += moved_by;
    next_ = block_;
    end_ -= moved_by;
    unscanned_ -= moved_by;
    zero_ -= moved_by;
    if (tells_ascii_lines_) beyond_ascii_ -= moved_by;
    *end_ = 0;
  }
  std::size_t room = READ_BLOCK_SIZE - static_cast<std::size_t>(end_ - block_);
  long got = files_.read_block(file_, end_, room);
  if (got < 0) {
    read_failed_ = true;
    text_ended_ = true;
    return;
  }
  if (got == 0) {
    text_ended_ = true;
    return;
  }

  unsigned char* fresh = end_;
  unsigned char* fresh_end = fresh + got;
  *fresh_end = 0;
  void* found = std::memchr(fresh, END_OF_TEXT, static_cast<std::size_t>(got));
  if (found != nullptr) {
    text_ended_ = true;
    fresh_end = static_cast<unsigned char*>(found);
    *fresh_end = 0;
  }
  // A zero byte already waiting ahead stays the one to meet first, and so
  // does a byte beyond ASCII before it.
  if (zero_ == end_) {
    zero_ = end_ + std::strlen(reinterpret_cast<const char*>(fresh));
    if (tells_ascii_lines_ && beyond_ascii_ == end_)
      beyond_ascii_ = first_beyond_ascii(fresh, zero_);
  }
  end_ = fresh_end;
}
