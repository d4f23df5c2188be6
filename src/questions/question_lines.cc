#include "questions/question_lines.h"

#include "limits.h"

namespace {

constexpr unsigned char LINE_FEED = 0x0A;

}  // namespace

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
  bool fits = name.length >= 1 && name.length <= MAX_NAME_LENGTH;
  name.status = fits ? NameLineStatus::accepted : NameLineStatus::refused;
  return name;
}

RecordLine QuestionLines::next_record_line() {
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
  bool ends_in_line_feed =
      length == line.size && length > 0 && line.bytes[length - 1] == LINE_FEED;
  if (ends_in_line_feed) --length;
  // Lines without a line feed, and those cut short by a zero byte, escape
  // the line's own limit; their text must still fit a record.
  std::size_t limit = ends_in_line_feed ? MAX_LINE_DATA : MAX_TEXT_LENGTH;
  record.status = length <= limit ? RecordLineStatus::record_read
                                  : RecordLineStatus::line_too_long;
  record.text = line.bytes;
  record.length = length;
  return record;
}
