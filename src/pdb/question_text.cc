#include "pdb/question_text.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "questions/limits.h"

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

// The line end, "\n" or "\r\n", that the question file takes.
class LineEnd {
 public:
  explicit LineEnd(std::string_view line_end) : carriage_return_(line_end == "\r\n") {
    assert((line_end == "\n" || line_end == "\r\n") && "a line end of the question file");
  }

  // A line end that reads back after `bytes`: the reader drops a carriage
  // return right before a line feed, so a text that ends in one gets a
  // second, unless the line end brings it.
  void append_after(std::string& out, const unsigned char* bytes, std::size_t size) const {
    if (carriage_return_ || (size > 0 && bytes[size - 1] == CARRIAGE_RETURN))
      out += CARRIAGE_RETURN;
    out += LINE_FEED;
  }

  // The line end alone.
  void append(std::string& out) const { append_after(out, nullptr, 0); }

  // After a zero byte, which ends the text that the reader keeps.
  void append_after_zero(std::string& out) const {
    out += ZERO;
    append(out);
  }

 private:
  bool carriage_return_;
};

// The name keeps the line feed it ends with. One without a line feed was
// cut by a zero byte in its line, and is cut the same way here; when no
// record follows it can simply be the last line.
void append_name(QuestionText& dumped, DatabaseText name, bool records_follow,
                 const LineEnd& line_end) {
  bool line_feed_last = name.length > 0 && name.bytes[name.length - 1] == LINE_FEED;
  std::size_t before_line_feed = line_feed_last ? name.length - 1 : name.length;
  if (append_blanked(dumped.text, name.bytes, before_line_feed))
    dumped.unwritable.push_back({Unwritable::name_blanked, 0, 0, 0});
  if (line_feed_last)
    line_end.append_after(dumped.text, name.bytes, before_line_feed);
  else if (records_follow)
    line_end.append_after_zero(dumped.text);
  if (name.length == 0)
    dumped.unwritable.push_back({Unwritable::name_empty, 0, 0, 0});
  else if (name.length > MAX_NAME_LENGTH)
    dumped.unwritable.push_back({Unwritable::name_too_long, 0, 0, name.length});
}

// A text that a line ended by its line feed may hold goes out so; a longer
// one, within the longer limit, is the last line or is ended by a zero
// byte before its line feed. A text longer still goes out whole, and
// quibmake refuses its line as too long.
void append_record(QuestionText& dumped, DatabaseText text, int number, bool last,
                   const LineEnd& line_end) {
  if (append_blanked(dumped.text, text.bytes, text.length))
    dumped.unwritable.push_back({Unwritable::text_blanked, number, 0, 0});
  if (text.length <= record_text_limit(true)) {
    line_end.append_after(dumped.text, text.bytes, text.length);
  } else if (text.length <= record_text_limit(false)) {
    if (!last) line_end.append_after_zero(dumped.text);
  } else {
    line_end.append(dumped.text);
    dumped.unwritable.push_back({Unwritable::text_too_long, number, 0, text.length});
  }
}

}  // namespace

namespace {

// The name and the records into `dumped`; where `part` is given, handed to
// it whenever a part's worth has gathered, and at the end.
void append_question_text(const Database& database, std::string_view line_end,
                          QuestionText& dumped,
                          const std::function<void(std::string_view)>* part) {
  assert(database.refusal == DatabaseRefusal::none);
  LineEnd ends(line_end);
  int count = record_count(database);
  append_name(dumped, database_name(database), count > 0, ends);
  for (int k = 0; k < count; ++k) {
    append_record(dumped, record_text(database, k), k + 1, k + 1 == count, ends);
    if (part != nullptr && dumped.text.size() >= QUESTION_TEXT_PART) {
      (*part)(dumped.text);
      dumped.text.clear();
    }
  }
  if (part != nullptr) (*part)(dumped.text);
  if (count > MAX_RECORDS)
    dumped.unwritable.push_back({Unwritable::too_many_records, MAX_RECORDS + 1, count, 0});
}

}  // namespace

QuestionText question_text(const Database& database, std::string_view line_end) {
  QuestionText dumped;
  // Each record's text, its zero byte and the prefix before it take more
  // bytes in the database than its line in the question file: one
  // reservation holds the whole text.
  dumped.text.reserve(database.size);
  append_question_text(database, line_end, dumped, nullptr);
  return dumped;
}

std::vector<UnwritablePart> question_text_in_parts(
    const Database& database, std::string_view line_end,
    const std::function<void(std::string_view part)>& part) {
  QuestionText dumped;
  // A part and the record that passes it; a longer record makes it grow.
  dumped.text.reserve(2 * QUESTION_TEXT_PART);
  append_question_text(database, line_end, dumped, &part);
  return std::move(dumped.unwritable);
}
