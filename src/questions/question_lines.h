#ifndef QUIBMAKE_QUESTIONS_QUESTION_LINES_H
#define QUIBMAKE_QUESTIONS_QUESTION_LINES_H

#include <cstddef>

#include "file_system.h"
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
};

class QuestionLines {
 public:
  QuestionLines(FileSystem& files, FileHandle question_file)
      : reader_(files, question_file) {}

  // The name is 1 to MAX_NAME_LENGTH bytes of the first line, up to its
  // first zero byte; it keeps its line feed, as the database stores it.
  NameLine read_name_line();
  RecordLine next_record_line();

 private:
  TextReader reader_;
  int record_lines_read_ = 0;
};

#endif
