#include "questions/question_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_file_system.h"
#include "support/database_bytes.h"

namespace {

struct Found {
  NameLineStatus name = NameLineStatus::refused;
  std::string name_bytes;
  std::vector<std::string> texts;
  RecordLine last;
};

// What the lines of a question file report, the name line and then each
// record line until the first that is not read.
Found read_all(const std::string& question_file) {
  MemoryFileSystem files;
  files.files["q"] = question_file;
  QuestionLines lines(files, files.open_for_reading("q"));
  Found found;
  NameLine name = lines.read_name_line();
  found.name = name.status;
  found.name_bytes.assign(reinterpret_cast<const char*>(name.bytes), name.length);
  for (;;) {
    found.last = lines.next_record_line();
    if (found.last.status != RecordLineStatus::record_read) break;
    found.texts.emplace_back(reinterpret_cast<const char*>(found.last.text), found.last.length);
  }
  return found;
}

TEST(QuestionLines, NameIsOneTo31BytesWithItsLineFeed) {
  const struct {
    std::string file;
    NameLineStatus status;
    std::string name;
  } cases[] = {
      {"", NameLineStatus::refused, ""},
      {"\n", NameLineStatus::accepted, "\n"},
      {repeat('n', 30) + "\n", NameLineStatus::accepted, repeat('n', 30) + "\n"},
      {repeat('n', 31), NameLineStatus::accepted, repeat('n', 31)},
      {repeat('n', 31) + "\n", NameLineStatus::refused, repeat('n', 31) + "\n"},
      {std::string("\0name\n", 6), NameLineStatus::refused, ""},
      {std::string("Na\0me\n", 6), NameLineStatus::accepted, "Na"},
  };
  for (const auto& c : cases) {
    Found found = read_all(c.file);
    EXPECT_EQ(found.name, c.status) << c.file;
    EXPECT_EQ(found.name_bytes, c.name) << c.file;
  }
}

TEST(QuestionLines, RecordLinesAreNumberedAndJudged) {
  const struct {
    std::string records;
    std::vector<std::string> texts;
    RecordLineStatus last;
    int last_index;
  } cases[] = {
      {"q\na", {"q", "a"}, RecordLineStatus::end_of_text, 0},
      {repeat('x', 200) + "\n", {repeat('x', 200)}, RecordLineStatus::end_of_text, 0},
      {"q\n" + repeat('x', 201) + "\n", {"q"}, RecordLineStatus::line_too_long, 1},
      {repeat('x', 499), {repeat('x', 499)}, RecordLineStatus::end_of_text, 0},
      {repeat('x', 500), {}, RecordLineStatus::line_too_long, 0},
      {"ab" + std::string(1, '\0') + repeat('x', 600) + "\n", {"ab"},
       RecordLineStatus::end_of_text, 0},
      {repeat('x', 497) + std::string(1, '\0') + "\n", {repeat('x', 497)},
       RecordLineStatus::end_of_text, 0},
      {repeat('x', 500) + std::string(1, '\0') + "\n", {}, RecordLineStatus::line_too_long, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records.substr(0, 20));
    Found found = read_all("N\n" + c.records);
    EXPECT_EQ(found.texts, c.texts);
    EXPECT_EQ(found.last.status, c.last);
    if (c.last != RecordLineStatus::end_of_text) {
      EXPECT_EQ(found.last.index, c.last_index);
    }
  }
}

TEST(QuestionLines, TheRecordLinePastTheLastThatFitsIsRefused) {
  std::string records;
  for (int k = 0; k < 3001; ++k) records += "r\n";
  Found found = read_all("N\n" + records);
  EXPECT_EQ(found.texts.size(), 3000u);
  EXPECT_EQ(found.last.status, RecordLineStatus::too_many_records);
  EXPECT_EQ(found.last.index, 3000);
}

}  // namespace
