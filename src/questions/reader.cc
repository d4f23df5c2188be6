#include "questions/reader.h"

#include <cstring>

namespace {

constexpr unsigned char LINE_FEED = 0x0A;
constexpr unsigned char CARRIAGE_RETURN = 0x0D;
constexpr unsigned char END_OF_TEXT = 0x1A;

// The raw bytes that can make up one line: the longest line, ended by a
// carriage return and line feed of which only the line feed is kept.
constexpr std::size_t LINE_WINDOW = MAX_LINE_BYTES + 1;

static_assert(READ_BLOCK_SIZE > 2 * LINE_WINDOW,
              "a block must hold a whole line and room to read more");

const char* chars(const unsigned char* bytes) {
  return reinterpret_cast<const char*>(bytes);
}

}  // namespace

LineStatus TextReader::read_text_line(TextLine& line) {
  for (;;) {
    unsigned char* start = block_ + begin_;
    std::size_t available = end_ - begin_;
    std::size_t window = available < LINE_WINDOW ? available : LINE_WINDOW;

    if (scanned_ < window) {
      void* found = std::memchr(start + scanned_, LINE_FEED, window - scanned_);
      if (found != nullptr) {
        unsigned char* line_feed = static_cast<unsigned char*>(found);
        std::size_t raw = static_cast<std::size_t>(line_feed - start) + 1;
        bool pair = raw >= 2 && line_feed[-1] == CARRIAGE_RETURN;
        std::size_t size = pair ? raw - 1 : raw;
        if (size <= MAX_LINE_BYTES) {
          // The carriage return of the pair gives way to its line feed.
          if (pair) line_feed[-1] = LINE_FEED;
          return deliver(line, size, raw);
        }
      }
      scanned_ = window;
    }

    // No line feed ends a line here. With a full window the first
    // MAX_LINE_BYTES bytes are a line of their own: none of them is a
    // carriage return that a line feed follows.
    if (available >= LINE_WINDOW ||
        (text_ended_ && !read_failed_ && available > 0)) {
      std::size_t size = available < MAX_LINE_BYTES ? available : MAX_LINE_BYTES;
      return deliver(line, size, size);
    }
    if (read_failed_) return LineStatus::read_failed;
    if (text_ended_) return LineStatus::end_of_text;
    read_more();
  }
}

LineStatus TextReader::deliver(TextLine& line, std::size_t size,
                               std::size_t consumed) {
  line.bytes = block_ + begin_;
  line.size = size;
  std::size_t before_zero = zero_at_ - begin_;
  line.length_before_zero = before_zero < size ? before_zero : size;
  begin_ += consumed;
  scanned_ = 0;
  if (zero_at_ < begin_)
    zero_at_ = begin_ + std::strlen(chars(block_ + begin_));
  return LineStatus::line_read;
}

void TextReader::read_more() {
  if (begin_ > 0) {
    std::memmove(block_, block_ + begin_, end_ - begin_);
    end_ -= begin_;
    zero_at_ -= begin_;
    begin_ = 0;
    block_[end_] = 0;
  }
  long got = files_.read_block(file_, block_ + end_, READ_BLOCK_SIZE - end_);
  if (got < 0) {
    read_failed_ = true;
    text_ended_ = true;
    return;
  }
  if (got == 0) {
    text_ended_ = true;
    return;
  }

  unsigned char* fresh = block_ + end_;
  unsigned char* fresh_end = fresh + got;
  *fresh_end = 0;
  void* found = std::memchr(fresh, END_OF_TEXT, static_cast<std::size_t>(got));
  if (found != nullptr) {
    text_ended_ = true;
    fresh_end = static_cast<unsigned char*>(found);
    *fresh_end = 0;
  }
  // A zero byte already waiting ahead stays the one to meet first.
  if (zero_at_ == end_) zero_at_ = end_ + std::strlen(chars(fresh));
  end_ = static_cast<std::size_t>(fresh_end - block_);
}
