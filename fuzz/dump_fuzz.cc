// Runs quibdump on any bytes as a database in memory and turns what it
// writes back into a database with the converter, on files in memory too:
// - a refused database writes nothing but one message;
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
#include "dump/dump.h"
#include "dump/question_text.h"
#include "quiz_limits.h"
#include "memory/memory_file_system.h"
#include "pdb/reader.h"

namespace {

// The failed check's line, so that a crash names the property it broke.
void check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "check failed at dump_fuzz.cc:%d\n", line);
  std::abort();
}

struct StringStream final : OutputStream {
  std::string text;
  bool write(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
    return true;
  }
};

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

// The converter's message for the first part that it refuses, or nothing
// when it refuses none.
std::string first_refusal(const QuestionText& dumped) {
  int first_record = 0;
  std::string refusal;
  for (const UnwritablePart& part : dumped.unwritable) {
    switch (part.kind) {
      case Unwritable::name_blanked:
      case Unwritable::text_blanked:
        break;
      case Unwritable::name_empty:
      case Unwritable::name_too_long:
        return "Database name invalid\n";
      case Unwritable::text_too_long:
      case Unwritable::too_many_records:
        if (first_record == 0 || part.record < first_record) {
          first_record = part.record;
          refusal = part.kind == Unwritable::too_many_records
                        ? "Too many records (at most 3000)\n"
                        : "Line data too long at record : " +
                              std::to_string(part.record) + " \n";
        }
        break;
    }
  }
  return refusal;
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
  QuestionText expected = question_text(database);
  check(dumped.output == expected.text);
  check(dumped.status == (expected.unwritable.empty() ? 0 : 1));
  check(lines(dumped.errors) == expected.unwritable.size());

  files.files["back.txt"] = dumped.output;
  StringConsole console;
  convert_question_file("back.txt", files, console);
  std::string refusal = first_refusal(expected);
  if (!refusal.empty()) {
    check(ends_with(console.text, refusal));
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
