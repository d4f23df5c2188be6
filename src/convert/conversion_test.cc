// The conversion through the file seam: every read, write and close that
// can fail, and a question file that changes between the two passes.

#include "convert/conversion.h"

#include <string>

#include <gtest/gtest.h>

#include "app/opening.h"
#include "testing/memory_file_system.h"

namespace {

const std::string QUESTIONS = "Quiz\r\nWhat is 2+2?\r\n4\r\nCapital of France?\r\nParis";
const std::string ECHO = "quiz.txt quiz.pdb Quiz\n0\n1\n2\n3\n";
const std::string REPORT = "Questions converted: 2\n";
// 80 bytes of header, list and gap for 4 records, then 4 records of
// 16 + text size bytes.
const std::size_t FRONT_SIZE = 80 + 4 * 8;
const std::size_t DATABASE_SIZE = FRONT_SIZE + (16 + 13) + (16 + 2) + (16 + 19) + (16 + 6);

struct Outcome {
  std::string output;
  std::string database;
  int files_open = 0;
};

Outcome convert(MemoryFileSystem& files) {
  char program[] = "quibmake";
  char argument[] = "quiz.txt";
  char* argv[] = {program, argument, nullptr};
  StringConsole console;
  convert_question_file(2, argv, files, console);
  return {console.text, files.files["quiz.pdb"], files.files_open()};
}

MemoryFileSystem question_files(std::size_t read_limit = 65536) {
  MemoryFileSystem files;
  files.files["quiz.txt"] = QUESTIONS;
  files.read_limit = read_limit;
  return files;
}

TEST(Conversion, Succeeds) {
  MemoryFileSystem files = question_files();
  Outcome outcome = convert(files);
  EXPECT_EQ(outcome.output, ECHO + REPORT);
  EXPECT_EQ(outcome.database.size(), DATABASE_SIZE);
  EXPECT_EQ(outcome.files_open, 0);
}

TEST(Conversion, EveryFailedWriteIsReported) {
  MemoryFileSystem clean = question_files();
  convert(clean);
  ASSERT_GE(clean.writes, 6);  // header, list, gap, one per record
  for (int failing = 1; failing <= clean.writes; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFileSystem files = question_files();
    files.failing_write = failing;
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.output, ECHO + REPORT + "Could not write output file\n");
    EXPECT_LT(outcome.database.size(), DATABASE_SIZE);
    EXPECT_EQ(outcome.files_open, 0);
  }
}

TEST(Conversion, FailedCloseOfTheDatabaseIsReported) {
  MemoryFileSystem clean = question_files();
  convert(clean);
  ASSERT_EQ(clean.closes, 3);  // question file twice, then the database
  for (int failing = 1; failing <= clean.closes; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFileSystem files = question_files();
    files.failing_close = failing;
    bool database = failing == clean.closes;
    EXPECT_EQ(convert(files).output,
              ECHO + REPORT + (database ? "Could not write output file\n" : ""));
  }
}

TEST(Conversion, EveryFailedReadIsReported) {
  // Reads of 5 bytes: many reads in each pass, failing lines at every
  // stage of both passes.
  MemoryFileSystem clean = question_files(5);
  convert(clean);
  int first_pass_reads = static_cast<int>(QUESTIONS.size() / 5) + 2;
  ASSERT_EQ(clean.reads, 2 * first_pass_reads);
  for (int failing = 1; failing <= clean.reads; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFileSystem files = question_files(5);
    files.failing_read = failing;
    Outcome outcome = convert(files);
    const std::string failed = "Could not read input file\n";
    ASSERT_GE(outcome.output.size(), failed.size());
    EXPECT_EQ(outcome.output.substr(outcome.output.size() - failed.size()), failed);
    if (failing <= first_pass_reads) {
      EXPECT_EQ(outcome.output.find(REPORT), std::string::npos);
      EXPECT_EQ(outcome.database, "");
    } else {
      EXPECT_EQ(outcome.output, ECHO + REPORT + failed);
      EXPECT_LT(outcome.database.size(), DATABASE_SIZE);
    }
    EXPECT_EQ(outcome.files_open, 0);
  }
}

TEST(Conversion, QuestionFileGoneBeforeTheSecondPass) {
  MemoryFileSystem files = question_files();
  files.before_open_for_reading = [&files](int opening) {
    if (opening == 2) files.files.erase("quiz.txt");
  };
  Outcome outcome = convert(files);
  EXPECT_EQ(outcome.output, ECHO + REPORT + "Could not open input file\n");
  // The header and record list stand, with no record after them.
  EXPECT_EQ(outcome.database.size(), FRONT_SIZE);
  EXPECT_EQ(outcome.database.substr(FRONT_SIZE - 2), std::string("\x8C\0", 2));
  EXPECT_EQ(outcome.files_open, 0);
}

TEST(Conversion, QuestionFileChangedBetweenThePasses) {
  const struct {
    const char* name;
    std::string second_pass;
  } cases[] = {
      {"grown", QUESTIONS + "\nOne more?"},
      {"shrunk", "Quiz\r\nWhat is 2+2?\r\n4\r\nCapital of France?"},
      {"line_changed", "Quiz\r\nWhat is 3+3?\r\n6!\r\nCapital of France?\r\nParis"},
      {"emptied", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files = question_files();
    files.before_open_for_reading = [&files, &c](int opening) {
      if (opening == 2) files.files["quiz.txt"] = c.second_pass;
    };
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.output, ECHO + REPORT + "Input file changed during conversion\n");
    EXPECT_LE(outcome.database.size(), DATABASE_SIZE);
    EXPECT_EQ(outcome.files_open, 0);
  }
}

TEST(Conversion, RefusalsLeaveAnEmptyDatabaseAndNoFileOpen) {
  for (const std::string& questions :
       {std::string(""), "N\n" + std::string(201, 'x') + "\n"}) {
    MemoryFileSystem files;
    files.files["quiz.txt"] = questions;
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.database, "");
    EXPECT_EQ(outcome.files_open, 0);
  }
}

}  // namespace
