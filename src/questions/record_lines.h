#ifndef QUIBMAKE_QUESTIONS_RECORD_LINES_H
#define QUIBMAKE_QUESTIONS_RECORD_LINES_H

#include <cstddef>

#include "console.h"
#include "questions/reader.h"

// The longest name, its line feed included.
constexpr std::size_t MAX_NAME_LENGTH = 31;
// The most bytes a record line may hold before its line feed.
constexpr std::size_t MAX_LINE_DATA = 200;
// The room for one record's text and its terminating zero byte.
constexpr std::size_t RECORD_TEXT_SIZE = 500;
// The most record lines one database can take.
constexpr int MAX_RECORDS = 3000;

struct DatabaseName {
  unsigned char bytes[MAX_NAME_LENGTH];
  std::size_t length = 0;
};

enum class NameLineStatus { accepted, refused, read_failed };

// First pass: reads the name line, echoes it after the two paths and tests
// it. The name keeps its line feed: the database stores it that way.
NameLineStatus read_name_line(TextReader& reader, Console& console,
                              const char* input_path, const char* output_path,
                              DatabaseName& name);

// Second pass: sets the name line aside, as the first pass read it.
LineStatus skip_name_line(TextReader& reader);

struct RecordText {
  const unsigned char* bytes = nullptr;
  std::size_t length = 0;
};

// The text and the zero byte that ends it in the database.
inline int text_size(const RecordText& text) {
  return static_cast<int>(text.length) + 1;
}

enum class RecordLineStatus {
  record_read,
  end_of_text,
  line_too_long,
  too_many_records,
  read_failed,
};

// Reads the next record line into `text`. In the first pass it prints the
// line's progress line, raises `record_counter` and refuses, with a message,
// a line that is too long or one record too many. The second pass prints
// and tests nothing, and leaves the counter alone.
RecordLineStatus next_record_line(TextReader& reader, Console& console,
                                  bool first_pass, int& record_counter,
                                  RecordText& text);

#endif
