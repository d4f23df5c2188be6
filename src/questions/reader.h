#ifndef QUIBMAKE_QUESTIONS_READER_H
#define QUIBMAKE_QUESTIONS_READER_H

#include <cstddef>

#include "file_system.h"
#include "limits.h"

constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;

// One line of the decoded text. The bytes stay in the reader's block and
// are valid until the next read.
struct TextLine {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  // The bytes before the line's first zero byte: all of them if it has none.
  std::size_t length_before_zero = 0;
};

enum class LineStatus { line_read, end_of_text, read_failed };

// Reads a question file in blocks and cuts its text into lines: a line ends
// after its line feed or after MAX_LINE_BYTES bytes, whichever comes first.
// The text
// rules are those of the DOS and Windows text files the format comes from,
// applied here to plain bytes so that every host reads a file alike:
// a carriage return right before a line feed is dropped, and the first
// byte 0x1A ends the text.
class TextReader {
 public:
  TextReader(FileSystem& files, FileHandle file) : files_(files), file_(file) {
    block_[0] = 0;
  }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  LineStatus read_text_line(TextLine& line);

 private:
  void read_more();
  LineStatus deliver(TextLine& line, std::size_t size, std::size_t consumed);

  FileSystem& files_;
  FileHandle file_;
  // The bytes in [begin_, end_) are decoded text not yet delivered; those
  // in [begin_, begin_ + scanned_) are known to hold no line feed.
  // block_[end_] is always a zero byte, so that the first zero byte at or
  // after begin_, at zero_at_, is found by one scan of the block and not
  // by one scan of every line.
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t scanned_ = 0;
  std::size_t zero_at_ = 0;
  bool text_ended_ = false;
  bool read_failed_ = false;
  unsigned char block_[READ_BLOCK_SIZE + 1];
};

#endif
