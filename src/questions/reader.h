#ifndef QUIBMAKE_QUESTIONS_READER_H
#define QUIBMAKE_QUESTIONS_READER_H

#include <cstddef>
#include <cstring>

#include "io/file_system.h"
#include "os/platform/platform.h"
#include "questions/limits.h"
#include "text/beyond_ascii.h"

// One line of the decoded text. The bytes stay in the reader's block and
// are valid until the next read.
struct TextLine {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  // The bytes before the line's first zero byte: all of them if it has none.
  std::size_t length_before_zero = 0;
  // Whether its last byte is its line feed; else it was cut at
  // MAX_LINE_BYTES or at the end of the text.
  bool ends_in_line_feed = false;
  // Whether a byte before the line's first zero byte is beyond ASCII, so
  // that a line needs looking at for UTF-8 only where one is; told only by
  // a reader asked to (AsciiLines::told), and always false from others.
  bool beyond_ascii = false;
};

enum class LineStatus { line_read, end_of_text, read_failed };

// Whether the reader tells the lines that are ASCII throughout: one more
// scan of every block, which only a pass that looks for UTF-8 needs.
enum class AsciiLines { untold, told };

// Reads a question file in blocks and cuts its text into lines: a line ends
// after its line feed or after MAX_LINE_BYTES bytes, whichever comes first.
// The text rules are those of the DOS and Windows text files the format
// comes from, applied here to plain bytes so that every host reads a file
// alike: a carriage return right before a line feed is dropped, and the
// first byte 0x1A ends the text.
class TextReader {
 public:
  TextReader(FileSystem& files, ReadingHandle file, AsciiLines ascii = AsciiLines::untold)
      : files_(files),
        file_(file),
        tells_ascii_lines_(ascii == AsciiLines::told),
        beyond_ascii_(tells_ascii_lines_ ? block_ : block_ + sizeof block_) {
    block_[0] = 0;
  }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  LineStatus read_text_line(TextLine& line);

  // Where in the file the next line starts: after a line, where it ended,
  // its line feed and a carriage return dropped before it included; at the
  // end of the text, where the text ended (at the first 0x1A, or the end of
  // the file). Counted in the file's own bytes, so that whoever shows the
  // file can find each line in it without cutting lines by rules of its
  // own.
  std::size_t place() const {
    return block_place_ + static_cast<std::size_t>(next_ - block_);
  }

 private:
  static constexpr unsigned char LINE_FEED = 0x0A;
  static constexpr unsigned char CARRIAGE_RETURN = 0x0D;
  // The raw bytes that can make up one line: the longest line, ended by a
  // carriage return and line feed of which only the line feed is kept.
  static constexpr std::size_t LINE_WINDOW = MAX_LINE_BYTES + 1;
  static_assert(READ_BLOCK_SIZE > 2 * LINE_WINDOW,
                "a block must hold a whole line and room to read more");

  bool cut_line_at_line_feed(TextLine& line);
  LineStatus read_more_and_cut(TextLine& line);
  void hand_out(TextLine& line, std::size_t size, unsigned char* after,
                bool ends_in_line_feed);
  void read_more();

  FileSystem& files_;
  ReadingHandle file_;
  bool tells_ascii_lines_;
  // The bytes in [next_, end_) are decoded text not yet handed out; those
  // in [next_, unscanned_) are known to hold no line feed. *end_ is always
  // a zero byte, so that the first zero byte at or after next_, at zero_,
  // is found by one scan of the block and not by one scan of every line.
  unsigned char* next_ = block_;
  unsigned char* end_ = block_;
  unsigned char* unscanned_ = block_;
  unsigned char* zero_ = block_;
  // Where the reader tells ASCII lines, the first byte beyond ASCII in
  // [next_, zero_), zero_ where there is none: only the bytes before a
  // line's first zero byte are text, and those after it, up to the line's
  // end, are never scanned. Else past the block, where no line reaches.
  const unsigned char* beyond_ascii_;
  // Where in the file block_[0] stands.
  std::size_t block_place_ = 0;
  bool text_ended_ = false;
  bool read_failed_ = false;
  unsigned char block_[READ_BLOCK_SIZE + 1];
};

// The few steps taken for every line stand here, in the header, so that
// the passes over the question file take them inline: most lines end in a
// line feed among the bytes at hand, and only the others go further.

inline LineStatus TextReader::read_text_line(TextLine& line) {
  if (cut_line_at_line_feed(line)) return LineStatus::line_read;
  // The slower way fills a line of its own, so that the caller's can stay
  // in registers on the fast way above.
  TextLine cut;
  LineStatus status = read_more_and_cut(cut);
  line = cut;
  return status;
}

// False when no line feed ends a line within the bytes at hand.
inline bool TextReader::cut_line_at_line_feed(TextLine& line) {
  if (unscanned_ == end_) return false;
  void* found = std::memchr(unscanned_, LINE_FEED, static_cast<std::size_t>(end_ - unscanned_));
  if (found == nullptr) {
    unscanned_ = end_;
    return false;
  }
  unsigned char* line_feed = static_cast<unsigned char*>(found);
  unsigned char* start = next_;
  bool pair = line_feed > start && line_feed[-1] == CARRIAGE_RETURN;
  std::size_t size = static_cast<std::size_t>(line_feed + 1 - start) - pair;
  if (size > MAX_LINE_BYTES) {
    // The line is cut before it: none of the bytes up to it is a line feed.
    unscanned_ = line_feed;
    return false;
  }
  // The carriage return of the pair gives way to its line feed.
  if (pair) line_feed[-1] = LINE_FEED;
  hand_out(line, size, line_feed + 1, true);
  // Only here does the scanning move on to the next line; where a line is
  // cut with no line feed, the scan has already passed its end.
  unscanned_ = next_;
  return true;
}

// Hands out the `size` bytes from next_ as a line; the next one begins at
// `after`.
inline void TextReader::hand_out(TextLine& line, std::size_t size, unsigned char* after,
                                 bool ends_in_line_feed) {
  line.bytes = next_;
  line.size = size;
  std::size_t before_zero = static_cast<std::size_t>(zero_ - next_);
  line.length_before_zero = before_zero < size ? before_zero : size;
  line.ends_in_line_feed = ends_in_line_feed;
  line.beyond_ascii = beyond_ascii_ < next_ + line.length_before_zero;
  next_ = after;
  if (zero_ < after) zero_ = after + std::strlen(reinterpret_cast<const char*>(after));
  if (beyond_ascii_ < after) beyond_ascii_ = first_beyond_ascii(after, zero_);
}

#endif
