#include "dump/question_text.h"

#include <cassert>
#include <cstring>

#include "quiz_limits.h"

namespace {

constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
constexpr char END_OF_TEXT = '\x1A';
constexpr char BLANK = ' ';
constexpr char ZERO = '\0';

// Blanks each `wanted` byte in [bytes, end); true when there was one.
bool blank_each(char* bytes, char* end, char wanted) {
  bool blanked = false;
  for (;;) {
    void* found = std::memchr(bytes, wanted, static_cast<std::size_t>(end - bytes));
    if (found == nullptr) return blanked;
    bytes = static_cast<char*>(found);
    *bytes++ = BLANK;
    blanked = true;
  }
}

// Appends the bytes, a line feed or 0x1A as a blank; true when there was
// one. The bytes go in whole, and only the rare line feed or 0x1A is then
// found and blanked.
bool append_blanked(std::string& out, const unsigned char* bytes, std::size_t size) {
  std::size_t start = out.size();
  out.append(reinterpret_cast<const char*>(bytes), size);
  char* appended = &out[0] + start;
  bool line_feeds = blank_each(appended, appended + size, LINE_FEED);
  bool ends_of_text = blank_each(appended, appended + size, END_OF_TEXT);
  return line_feeds || ends_of_text;
}

// A line feed that reads back after `bytes`: the reader drops a carriage
// return right before a line feed, so a text that ends in one gets a
// second.
void append_line_feed(std::string& out, const unsigned char* bytes, std::size_t size) {
  if (size > 0 && bytes[size - 1] == CARRIAGE_RETURN) out += CARRIAGE_RETURN;
  out += LINE_FEED;
}

// The name keeps the line feed it ends with. One without a line feed was
// cut by a zero byte in its line, and is cut the same way here; when no
// record follows it can simply be the last line.
void append_name(QuestionText& dumped, DatabaseText name, bool records_follow) {
  bool line_feed_last = name.length > 0 && name.bytes[name.length - 1] == LINE_FEED;
  std::size_t before_line_feed = line_feed_last ? name.length - 1 : name.length;
  if (append_blanked(dumped.text, name.bytes, before_line_feed))
    dumped.unwritable.push_back({Unwritable::name_blanked, 0, 0, 0});
  if (line_feed_last) {
    append_line_feed(dumped.text, name.bytes, before_line_feed);
  } else if (records_follow) {
    dumped.text += ZERO;
    dumped.text += LINE_FEED;
  }
  if (name.length == 0)
    dumped.unwritable.push_back({Unwritable::name_empty, 0, 0, 0});
  else if (name.length > MAX_NAME_LENGTH)
    dumped.unwritable.push_back({Unwritable::name_too_long, 0, 0, name.length});
}

// A line ended by a line feed holds at most MAX_LINE_DATA bytes; a longer
// text, up to MAX_TEXT_LENGTH, is the last line or is ended by a zero byte
// before its line feed. A text longer still goes out whole, and quibmake
// refuses its line as too long.
void append_record(QuestionText& dumped, DatabaseText text, int number, bool last) {
  if (append_blanked(dumped.text, text.bytes, text.length))
    dumped.unwritable.push_back({Unwritable::text_blanked, number, 0, 0});
  if (text.length <= MAX_LINE_DATA) {
    append_line_feed(dumped.text, text.bytes, text.length);
  } else if (text.length <= MAX_TEXT_LENGTH) {
    if (!last) {
      dumped.text += ZERO;
      dumped.text += LINE_FEED;
    }
  } else {
    dumped.text += LINE_FEED;
    dumped.unwritable.push_back({Unwritable::text_too_long, number, 0, text.length});
  }
}

}  // namespace

QuestionText question_text(const Database& database) {
  assert(database.refusal == DatabaseRefusal::none);
  QuestionText dumped;
  // Each record's text, its zero byte and the prefix before it take more
  // bytes in the database than its line in the question file: one
  // reservation holds the whole text.
  dumped.text.reserve(database.size);
  int count = record_count(database);
  append_name(dumped, database_name(database), count > 0);
  for (int k = 0; k < count; ++k)
    append_record(dumped, record_text(database, k), k + 1, k + 1 == count);
  if (count > MAX_RECORDS)
    dumped.unwritable.push_back({Unwritable::too_many_records, MAX_RECORDS + 1, count, 0});
  return dumped;
}
