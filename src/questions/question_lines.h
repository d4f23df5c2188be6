#ifndef QUIBMAKE_QUESTIONS_QUESTION_LINES_H
#define QUIBMAKE_QUESTIONS_QUESTION_LINES_H

#include <cstddef>

#include "io/file_system.h"
#include "questions/limits.h"
#include "questions/reader.h"

// The lines of a question file as the conversion meets them: the name line
// first, then one record line after another. It reports what it found and
// prints nothing; the bytes it hands out stay valid until the next read.

enum class NameLineStatus { accepted, refused, read_failed };

struct NameLine {
  NameLineStatus status = NameLineStatus::refused;
  // The name, its line feed included; empty for an empty file. A refused
  // name is given too, since it is shown before the refusal.
  const unsigned char* bytes = nullptr;
  std::size_t length = 0;
  // Whether a line feed of the file ended it, so that the next line read
  // starts the file's next line.
  bool ends_file_line = false;
  // Whether its text holds a byte beyond ASCII (TextLine::beyond_ascii).
  bool beyond_ascii = false;
};

enum class RecordLineStatus {
  record_read,
  end_of_text,
  line_too_long,
  too_many_records,
  read_failed,
};

struct RecordLine {
  RecordLineStatus status = RecordLineStatus::end_of_text;
  // The line's place among the record lines, counted from 0, a refused
  // line's included; at the end of the text, the number of record lines.
  int index = 0;
  // The record's text: the line without its line feed, up to its first
  // zero byte.
  const unsigned char* text = nullptr;
  std::size_t length = 0;
  // As for the name line.
  bool ends_file_line = false;
  bool beyond_ascii = false;
};

class QuestionLines {
 public:
  QuestionLines(FileSystem& files, ReadingHandle question_file,
                AsciiLines ascii = AsciiLines::untold)
      : reader_(files, question_file, ascii) {}

  // The name is 1 to MAX_NAME_LENGTH bytes of the first line, up to its
  // first zero byte; it keeps its line feed, as the database stores it.
  NameLine read_name_line();
  RecordLine next_record_line();

 private:
  TextReader reader_;
  int record_lines_read_ = 0;
};

// Taken inline by the passes, as it runs for every line.
inline RecordLine QuestionLines::next_record_line() {
  RecordLine record;
  record.index = record_lines_read_;
  TextLine line;
  switch (reader_.read_text_line(line)) {
    case LineStatus::line_read:
      break;
    case LineStatus::end_of_text:
      record.status = RecordLineStatus::end_of_text;
      return record;
    case LineStatus::read_failed:
      record.status = RecordLineStatus::read_failed;
      return record;
  }
  ++record_lines_read_;
  if (record.index >= MAX_RECORDS) {
    record.status = RecordLineStatus::too_many_records;
    return record;
  }

  std::size_t length = line.length_before_zero;
  bool ends_in_line_feed = line.ends_in_line_feed && length == line.size;
  if (ends_in_line_feed) --length;
  record.status = length <= record_text_limit(ends_in_line_feed)
                      ? RecordLineStatus::record_read
                      : RecordLineStatus::line_too_long;
  record.text = line.bytes;
  record.length = length;
  record.ends_file_line = line.ends_in_line_feed;
  record.beyond_ascii = line.beyond_ascii;
  return record;
}

#endif
