/*
 * Reads a question file through a TextReader: first the name line, then one record line a call
 * until the text ends. The first pass echoes what it reads and tests it, while the second repeats
 * the same reads in silence, so the calls must come in the same order in both. Texts are handed on
 * with a length, cut at the first zero byte.
 */
#include "questions/record_lines.h"

#include <cstring>

namespace {

constexpr unsigned char LINE_FEED = 0x0A;

void print_bytes(Console& console, const unsigned char* bytes,
                 std::size_t size) {
  console.write(reinterpret_cast<const char*>(bytes), size);
}

void print_line_too_long(Console& console, int record_number) {
  print(console, "Line data too long at record : ");
  print_number(console, record_number, " \n");
}

}  // namespace

NameLineStatus read_name_line(TextReader& reader, Console& console,
                              const char* input_path, const char* output_path,
                              DatabaseName& name) {
  TextLine line;
  LineStatus status = reader.read_text_line(line);
  if (status == LineStatus::read_failed) return NameLineStatus::read_failed;
  // An empty text leaves an empty name, which the test below refuses.
  std::size_t length = status == LineStatus::line_read ? line.length_before_zero : 0;

  print(console, input_path);
  print(console, " ");
  print(console, output_path);
  print(console, " ");
  // The echo comes before the test, so a refused name is still shown ahead of its message.
  if (length > 0) print_bytes(console, line.bytes, length);

  // The length still counts the line feed, so 31 allows 30 characters and the line feed. It is
  // also the size of name.bytes, which keeps the copy below within bounds.
  if (length < 1 || length > MAX_NAME_LENGTH) {
    print(console, "Database name invalid\n");
    return NameLineStatus::refused;
  }
  std::memcpy(name.bytes, line.bytes, length);
  name.length = length;
  return NameLineStatus::accepted;
}

LineStatus skip_name_line(TextReader& reader) {
  TextLine line;
  return reader.read_text_line(line);
}

RecordLineStatus next_record_line(TextReader& reader, Console& console,
                                  bool first_pass, int& record_counter,
                                  RecordText& text) {
  TextLine line;
  switch (reader.read_text_line(line)) {
    case LineStatus::line_read:
      break;
    case LineStatus::end_of_text:
      return RecordLineStatus::end_of_text;
    case LineStatus::read_failed:
      return RecordLineStatus::read_failed;
  }

  if (first_pass) {
    // The progress line shows the 0-based index of the line.
    print_number(console, record_counter + 1, "\n");
    ++record_counter;
    // The counter must come in as -1 for the first line to show 0. The 3000th line then leaves it
    // at 2999 and passes, and the 3001st makes it 3000 and is refused.
    if (record_counter >= MAX_RECORDS) {
      print(console, "Too many records (at most 3000)\n");
      return RecordLineStatus::too_many_records;
    }
  }

  std::size_t length = line.length_before_zero;
  bool ends_in_line_feed =
      length == line.size && length > 0 && line.bytes[length - 1] == LINE_FEED;
  if (ends_in_line_feed) {
    --length;
    if (first_pass && length > MAX_LINE_DATA) {
      // The counter was already raised above, so adding 1 gives a number counted from 1: the first
      // line is record 1 here, though its progress line said 0.
      print_line_too_long(console, record_counter + 1);
      return RecordLineStatus::line_too_long;
    }
  } else if (first_pass && length >= RECORD_TEXT_SIZE) {
    // Lines without a line feed, and those cut short by a zero byte, escape
    // the test above; their text must still fit a record.
    print_line_too_long(console, record_counter + 1);
    return RecordLineStatus::line_too_long;
  }

  text.bytes = line.bytes;
  text.length = length;
  return RecordLineStatus::record_read;
}
