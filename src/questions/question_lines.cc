#include "questions/question_lines.h"

#include "questions/limits.h"

NameLine QuestionLines::read_name_line() {
  NameLine name;
  TextLine line;
  switch (reader_.read_text_line(line)) {
    case LineStatus::read_failed:
      name.status = NameLineStatus::read_failed;
      return name;
    case LineStatus::end_of_text:
      name.status = NameLineStatus::refused;
      return name;
    case LineStatus::line_read:
      break;
  }
  name.bytes = line.bytes;
  name.length = line.length_before_zero;
  name.ends_file_line = line.ends_in_line_feed;
  name.beyond_ascii = line.beyond_ascii;
  bool fits = name.length >= 1 && name.length <= MAX_NAME_LENGTH;
  name.status = fits ? NameLineStatus::accepted : NameLineStatus::refused;
  return name;
}
