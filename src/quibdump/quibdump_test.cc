#include "quibdump/quibdump.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_file_system.h"
#include "pdb/question_text.h"
#include "pdb/reader.h"
#include "support/database_bytes.h"
#include "support/tool_run.h"

namespace {

using Dumped = ToolRun;

Dumped dump(MemoryFileSystem& files, std::initializer_list<const char*> arguments) {
  return run_tool(run_quibdump, "quibdump", files, arguments);
}

// Failures that the disk rarely shows: nothing is written, or the old
// question file stays as it was and no temporary file is left.
TEST(DumpFiles, FailuresOfTheFilesLeaveNothingHalfDone) {
  for (int block = 1; block <= 2; ++block) {
    SCOPED_TRACE(block);
    MemoryFileSystem files;
    files.files["quiz.pdb"] = DEMO_DATABASE;
    files.read_limit = 100;
    files.failing_read = block;
    Dumped run = dump(files, {"quiz.pdb"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "quibdump: quiz.pdb: cannot be read: failed on purpose\n");
  }

  for (int failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFileSystem files;
    files.files["quiz.pdb"] = DEMO_DATABASE;
    files.files["quiz.txt"] = "old";
    files.failing_create = failing == 1;
    files.failing_write = failing == 2;
    files.failing_commit = failing == 3;
    Dumped run = dump(files, {"-o", "quiz.txt", "quiz.pdb"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "quibdump: quiz.txt: cannot be written: failed on purpose\n");
    EXPECT_EQ(files.files.size(), 2u);
    EXPECT_EQ(files.files["quiz.txt"], "old");
  }

  MemoryFileSystem missing;
  Dumped not_there = dump(missing, {"quiz.pdb"});
  EXPECT_EQ(not_there.errors, "quibdump: quiz.pdb: cannot be opened: no such file\n");

  MemoryFileSystem files;
  files.files["quiz.pdb"] = DEMO_DATABASE;
  files.read_limit = 7;
  Dumped run = dump(files, {"-o", "quiz.txt", "quiz.pdb"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(files.files["quiz.txt"], "Demo\n2+2?\n4\n");
}

// A file larger than any database is refused by its size, before a byte
// of it is read: not one read is made, so a failing first read would show.
// It is one byte past the limit, where a check one byte off would read it.
TEST(DumpFiles, HugeFileIsRefusedByItsSize) {
  MemoryFileSystem files;
  files.files["huge.pdb"] = DEMO_DATABASE + std::string((64 << 20) + 1 - DEMO_DATABASE.size(), 'x');
  files.failing_read = 1;
  Dumped run = dump(files, {"huge.pdb"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "quibdump: huge.pdb: larger than any Quibbo database (64 MiB)\n");
  EXPECT_EQ(files.reads, 0);
}

// The question file with either line end that a platform takes. With CR
// LF, the carriage return that the reader drops before a line feed is the
// line end's own, so a text that ends in one needs no second.
TEST(QuestionText, LineFeedOrCarriageReturnAndLineFeed) {
  const struct {
    const char* name;
    std::string database;
    std::string with_line_feeds;
    std::string with_cr_lf;
  } cases[] = {
      {"worked_example", DEMO_DATABASE, "Demo\n2+2?\n4\n", "Demo\r\n2+2?\r\n4\r\n"},
      {"text_ending_in_carriage_return", database("N\n", {"A\r", "\r"}), "N\nA\r\r\n\r\r\n",
       "N\r\nA\r\r\n\r\r\n"},
      {"name_cut_by_a_zero_byte", database("Na", {"q"}), std::string("Na\0\nq\n", 6),
       std::string("Na\0\r\nq\r\n", 8)},
      {"name_alone_without_line_feed", database("Quiz", {}), "Quiz", "Quiz"},
      {"long_text_cut_by_a_zero_byte", database("N\n", {repeat('x', 300), repeat('y', 300)}),
       "N\n" + repeat('x', 300) + std::string("\0\n", 2) + repeat('y', 300),
       "N\r\n" + repeat('x', 300) + std::string("\0\r\n", 3) + repeat('y', 300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Database read = read_database(reinterpret_cast<const unsigned char*>(c.database.data()),
                                  c.database.size());
    ASSERT_EQ(read.refusal, DatabaseRefusal::none);
    EXPECT_EQ(question_text(read, "\n").text, c.with_line_feeds);
    EXPECT_EQ(question_text(read, "\r\n").text, c.with_cr_lf);
  }
}

// The same text in parts, for a writer that holds one part at a time: the
// parts join into the whole text, and what is unwritable is told as for
// the whole.
TEST(QuestionText, InPartsJoinsIntoTheWholeText) {
  std::vector<std::string> texts(700, repeat('x', 200));
  texts[4] = "a\nb";
  const std::string bytes = database("N\n", texts);
  Database read = read_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  ASSERT_EQ(read.refusal, DatabaseRefusal::none);
  std::string expected = "N\n";
  for (int k = 0; k < 700; ++k) expected += k == 4 ? "a b\n" : repeat('x', 200) + "\n";
  std::vector<std::string> parts;
  std::vector<UnwritablePart> unwritable = question_text_in_parts(
      read, "\n", [&](std::string_view part) { parts.emplace_back(part); });
  std::string joined;
  for (const std::string& part : parts) joined += part;
  EXPECT_EQ(joined, expected);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_LT(parts[0].size(), QUESTION_TEXT_PART + 202);
  ASSERT_EQ(unwritable.size(), 1u);
  EXPECT_EQ(unwritable[0].kind, Unwritable::text_blanked);
  EXPECT_EQ(unwritable[0].record, 5);
}

// A file that its first block shows to be no database, by its header or by
// a record list that passes its end, is refused from that block: its second
// read would fail here. Once, a 64 MiB file of zeros was read whole first.
TEST(DumpFiles, FileThatIsNoDatabaseIsRefusedFromItsFirstBlock) {
  std::string long_list = DEMO_DATABASE;
  long_list[76] = '\xFF';  // numRecords: 65535 records need 524,358 bytes
  long_list[77] = '\xFF';
  const struct {
    const char* name;
    std::string start;
    std::size_t size;
    std::string refusal;
  } cases[] = {
      {"zeros", "", 64 << 20, "not a Quibbo database: its type is not QbDb"},
      {"record_list_past_the_end", long_list, 300 << 10,
       "its record count, 65535, does not fit the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    files.files["quiz.pdb"] = c.start + std::string(c.size - c.start.size(), '\0');
    files.failing_read = 2;
    Dumped run = dump(files, {"quiz.pdb"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "quibdump: quiz.pdb: " + c.refusal + "\n");
    EXPECT_EQ(files.reads, 1);
  }
}

// A file that tells no size, as /proc's do, and starts as a database, is
// read up to the limit and refused once it passes it.
TEST(DumpFiles, DatabaseThatTellsNoSizeIsRefusedPastTheLimit) {
  MemoryFileSystem files;
  files.tells_identities = false;
  files.files["quiz.pdb"] = DEMO_DATABASE + std::string(64 << 20, 'x');
  Dumped run = dump(files, {"quiz.pdb"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "quibdump: quiz.pdb: larger than any Quibbo database (64 MiB)\n");
}

}  // namespace
