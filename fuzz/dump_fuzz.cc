// Runs quibdump on any bytes as a database in memory and turns what it
// writes back into a database with the converter, on files in memory too:
// - a refused database writes nothing but one message;
// - a database it takes gives the question file that a plain reading of
//   its bytes, written here apart from quibdump's own code, gives;
// - a database dumped with status 0 converts back to one with the same
//   name and texts, and that one dumps to the very same question file, so
//   that the converter makes it again byte for byte;
// - one dumped with status 1 holds parts that no question file gives back:
//   blanked ones convert back as blanks, and the others make the
//   converter refuse the file with the message of the first of them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/opening.h"
#include "io/memory_file_system.h"
#include "pdb/reader.h"
#include "questions/limits.h"
#include "quibdump/quibdump.h"
#include "support/string_stream.h"

namespace {

// The failed check's line, so that a crash names the property it broke.
void check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "check failed at dump_fuzz.cc:%d\n", line);
  std::abort();
}

struct Dumped {
  int status = -1;
  std::string output;
  std::string errors;
};

Dumped dump(MemoryFileSystem& files, const char* path) {
  const char* argv[] = {"quibdump", path};
  StringStream output;
  StringStream errors;
  Dumped dumped;
  dumped.status = run_quibdump(2, argv, files, output, errors);
  dumped.output = output.text;
  dumped.errors = errors.text;
  check(files.files_open() == 0);
  return dumped;
}

std::string text(DatabaseText text) {
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

// A line feed or 0x1A inside a line would end it or the whole text.
std::string blanked(std::string text) {
  for (char& byte : text)
    if (byte == '\n' || byte == '\x1A') byte = ' ';
  return text;
}

// A name keeps the line feed it ends with.
std::string blanked_name(const std::string& name) {
  bool line_feed_last = !name.empty() && name.back() == '\n';
  if (!line_feed_last) return blanked(name);
  return blanked(name.substr(0, name.size() - 1)) + '\n';
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::size_t lines(const std::string& text) {
  std::size_t count = 0;
  for (char byte : text) count += byte == '\n';
  return count;
}

// The question file of a database that the reader takes, read here
// straight from its bytes by the rules in quibdump's manual, apart from
// quibdump's own code: what it should write, how many parts it names on
// standard error, and the converter's message for the first part that the
// converter refuses (empty when it refuses none).
struct PlainDump {
  std::string text;
  std::size_t messages = 0;
  std::string refusal;
};

std::uint32_t big_endian(const std::uint8_t* bytes, int size) {
  std::uint32_t value = 0;
  for (int k = 0; k < size; ++k) value = value << 8 | bytes[k];
  return value;
}

// The converter drops a carriage return right before a line feed.
std::string with_line_feed(const std::string& line) {
  return line + (!line.empty() && line.back() == '\r' ? "\r\n" : "\n");
}

PlainDump plain_dump(const std::uint8_t* data, std::size_t size) {
  PlainDump dumped;
  const std::size_t NAME_FIELD = 32;
  std::size_t name_length = 0;
  while (name_length < NAME_FIELD && data[name_length] != 0) ++name_length;
  std::string name(reinterpret_cast<const char*>(data), name_length);
  int count = static_cast<int>(big_endian(data + 76, 2));

  // The name keeps the line feed it ends with; one that has none is cut
  // by a zero byte, unless it is the last line.
  bool line_feed_last = !name.empty() && name.back() == '\n';
  std::string line = line_feed_last ? name.substr(0, name.size() - 1) : name;
  if (blanked(line) != line) ++dumped.messages;
  if (line_feed_last)
    dumped.text += with_line_feed(blanked(line));
  else
    dumped.text += blanked(line) + (count > 0 ? std::string("\0\n", 2) : "");
  if (name.empty() || name.size() > MAX_NAME_LENGTH) {
    ++dumped.messages;
    dumped.refusal = "Database name invalid\n";
  }

  for (int k = 0; k < count; ++k) {
    std::size_t start = big_endian(data + 78 + 8 * k, 4) + 16;
    std::size_t end = start;
    while (end < size && data[end] != 0) ++end;
    std::string text(reinterpret_cast<const char*>(data) + start, end - start);
    if (blanked(text) != text) ++dumped.messages;
    int number = k + 1;
    if (text.size() <= MAX_LINE_DATA) {
      dumped.text += with_line_feed(blanked(text));
    } else if (text.size() <= MAX_TEXT_LENGTH) {
      // Longer than a line with a line feed holds: cut by a zero byte, or
      // the last line.
      dumped.text += blanked(text) + (number < count ? std::string("\0\n", 2) : "");
    } else {
      dumped.text += blanked(text) + "\n";
      ++dumped.messages;
      if (dumped.refusal.empty())
        dumped.refusal = "Line data too long at record : " + std::to_string(number) + " \n";
    }
    if (number == MAX_RECORDS + 1 && dumped.refusal.empty())
      dumped.refusal = "Too many records (at most 3000)\n";
  }
  if (count > MAX_RECORDS) ++dumped.messages;
  return dumped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFileSystem files;
  files.files["quiz.pdb"] = std::string(reinterpret_cast<const char*>(data), size);
  Dumped dumped = dump(files, "quiz.pdb");
  check(dumped.status == 0 || dumped.status == 1);

  Database database = read_database(data, size);
  if (database.refusal != DatabaseRefusal::none) {
    check(dumped.status == 1);
    check(dumped.output.empty());
    check(lines(dumped.errors) == 1);
    return 0;
  }
  PlainDump expected = plain_dump(data, size);
  check(dumped.output == expected.text);
  check(dumped.status == (expected.messages == 0 ? 0 : 1));
  check(lines(dumped.errors) == expected.messages);

  files.files["back.txt"] = dumped.output;
  StringConsole console;
  convert_question_file("back.txt", files, console);
  if (!expected.refusal.empty()) {
    check(ends_with(console.text, expected.refusal));
    check(files.files.count("back.pdb") == 0);
    return 0;
  }
  check(files.files.count("back.pdb") == 1);
  const std::string back = files.files["back.pdb"];
  Database again =
      read_database(reinterpret_cast<const unsigned char*>(back.data()), back.size());
  check(again.refusal == DatabaseRefusal::none);
  check(text(database_name(again)) == blanked_name(text(database_name(database))));
  check(record_count(again) == record_count(database));
  for (int k = 0; k < record_count(database); ++k)
    check(text(record_text(again, k)) == blanked(text(record_text(database, k))));

  Dumped redumped = dump(files, "back.pdb");
  check(redumped.status == 0);
  check(redumped.errors.empty());
  check(redumped.output == dumped.output);
  return 0;
}
