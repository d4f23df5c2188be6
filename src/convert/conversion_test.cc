// The conversion through the file seam: every read, write and rename that
// can fail, and a question file that changes between or during the two
// passes. Whatever happens, the old database stays as it was until a whole
// new one takes its place, and no temporary file is left.

#include "convert/conversion.h"

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "convert/opening.h"
#include "io/memory_file_system.h"
#include "support/database_bytes.h"

namespace {

const std::string QUESTIONS = "Quiz\r\nWhat is 2+2?\r\n4\r\nCapital of France?\r\nParis";
const std::string ECHO = "quiz.txt quiz.pdb Quiz\n0\n1\n2\n3\n";
const std::string REPORT = "Questions converted: 2\n";
const std::string OLD_DATABASE = "an old database";
// 80 bytes of header, list and gap for 4 records, then 4 records of
// 16 + text size bytes.
const std::size_t DATABASE_SIZE = 80 + 4 * 8 + (16 + 13) + (16 + 2) + (16 + 19) + (16 + 6);

struct Outcome {
  std::string output;
  std::string database;
  std::set<std::string> names;
  int files_open = 0;
};

Outcome convert(MemoryFileSystem& files) {
  StringConsole console;
  convert_question_file("quiz.txt", files, console);
  Outcome outcome{console.text, {}, {}, files.files_open()};
  for (const auto& file : files.files) outcome.names.insert(file.first);
  if (files.files.count("quiz.pdb") != 0) outcome.database = files.files["quiz.pdb"];
  return outcome;
}

MemoryFileSystem question_files(std::size_t read_limit = 65536) {
  MemoryFileSystem files;
  files.files["quiz.txt"] = QUESTIONS;
  files.files["quiz.pdb"] = OLD_DATABASE;
  files.read_limit = read_limit;
  return files;
}

const std::set<std::string> BOTH_FILES = {"quiz.pdb", "quiz.txt"};

// The old database as it was, nothing beside it, nothing open.
void expect_old_database_kept(const Outcome& outcome) {
  EXPECT_EQ(outcome.database, OLD_DATABASE);
  EXPECT_EQ(outcome.names, BOTH_FILES);
  EXPECT_EQ(outcome.files_open, 0);
}

TEST(Conversion, ReplacesTheOldDatabaseWhole) {
  MemoryFileSystem files = question_files();
  Outcome outcome = convert(files);
  EXPECT_EQ(outcome.output, ECHO + REPORT);
  EXPECT_EQ(outcome.database.size(), DATABASE_SIZE);
  EXPECT_EQ(outcome.names, BOTH_FILES);
  EXPECT_EQ(outcome.files_open, 0);
}

TEST(Conversion, EveryFailedWriteKeepsTheOldDatabase) {
  // A small database goes to the file in one write, the largest in several.
  std::string largest = "Largest\r\n" + std::string(200, 'x');
  for (int k = 1; k < 3000; ++k) largest += "\r\n" + std::string(200, 'x');
  for (const std::string& questions : {QUESTIONS, largest}) {
    MemoryFileSystem clean = question_files();
    clean.files["quiz.txt"] = questions;
    std::string converted = convert(clean).output;
    ASSERT_GE(clean.writes, questions == largest ? 2 : 1);
    for (int failing = 1; failing <= clean.writes; ++failing) {
      SCOPED_TRACE(failing);
      MemoryFileSystem files = question_files();
      files.files["quiz.txt"] = questions;
      files.failing_write = failing;
      Outcome outcome = convert(files);
      EXPECT_EQ(outcome.output, converted + "Could not write output file\n");
      expect_old_database_kept(outcome);
    }
  }
}

TEST(Conversion, FailedRenameKeepsTheOldDatabase) {
  MemoryFileSystem files = question_files();
  files.failing_commit = 1;
  Outcome outcome = convert(files);
  EXPECT_EQ(outcome.output, ECHO + REPORT + "Could not write output file\n");
  expect_old_database_kept(outcome);
}

TEST(Conversion, EveryFailedReadKeepsTheOldDatabase) {
  // Reads of 5 bytes: many reads in each pass, failing lines at every
  // stage of both passes.
  MemoryFileSystem clean = question_files(5);
  convert(clean);
  int first_pass_reads = clean.reads / 2;
  for (int failing = 1; failing <= clean.reads; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFileSystem files = question_files(5);
    files.failing_read = failing;
    Outcome outcome = convert(files);
    const std::string failed = "Could not read input file\n";
    ASSERT_GE(outcome.output.size(), failed.size());
    EXPECT_EQ(outcome.output.substr(outcome.output.size() - failed.size()), failed);
    if (failing <= first_pass_reads)
      EXPECT_EQ(outcome.output.find(REPORT), std::string::npos);
    else
      EXPECT_EQ(outcome.output, ECHO + REPORT + failed);
    expect_old_database_kept(outcome);
  }
}

// The identity is told four times: at the start, at the end of the first
// pass, and at the start and the end of the second. Where it could be told
// at the start, and later cannot, the question file could not be read;
// once, that was called a change.
TEST(Conversion, IdentityThatCanNoLongerBeToldIsAFailedRead) {
  const std::string failed = "Could not read input file\n";
  const std::string expected[] = {ECHO + REPORT, ECHO + failed, ECHO + REPORT + failed,
                                  ECHO + REPORT + failed};
  for (int failing = 1; failing <= 4; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFileSystem files = question_files();
    files.failing_identify = failing;
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.output, expected[failing - 1]);
    if (failing > 1) expect_old_database_kept(outcome);
  }
}

// What the new database did not keep is said once it is in place, after
// the report, each on a line of its own; a temporary file that could not
// be removed is named after whatever ended the run.
TEST(Conversion, WhatTheReplacementTellsIsSaidLast) {
  const std::string lost =
      "quiz.pdb: was written, but its extended attribute user.origin could not be kept: "
      "failed on purpose\n"
      "quiz.pdb: was written, but its folder could not be flushed: failed on purpose\n";
  const std::string left = "A temporary file .quibmake-0 could not be removed.\n";
  const struct {
    const char* name;
    std::function<void(MemoryFileSystem&)> arrange;
    std::string after_report;
    std::set<std::string> names;
  } cases[] = {
      {"converted", nullptr, lost, BOTH_FILES},
      {"rename_failed", [](MemoryFileSystem& f) { f.failing_commit = 1; },
       "Could not write output file\n", BOTH_FILES},
      {"write_failed_and_the_temporary_file_stays",
       [](MemoryFileSystem& f) {
         f.failing_write = 1;
         f.removal_fails = true;
       },
       "Could not write output file\n" + left, {".quibmake-0", "quiz.pdb", "quiz.txt"}},
      {"rename_failed_and_the_temporary_file_stays",
       [](MemoryFileSystem& f) {
         f.failing_commit = 1;
         f.removal_fails = true;
       },
       "Could not write output file\n" + left, {".quibmake-0", "quiz.pdb", "quiz.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files = question_files();
    files.shortfalls = {{Shortfall::attribute_not_kept, "user.origin", MemoryFileSystem::INJECTED},
                        {Shortfall::folder_not_flushed, "", MemoryFileSystem::INJECTED}};
    if (c.arrange) c.arrange(files);
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.output, ECHO + REPORT + c.after_report);
    EXPECT_EQ(outcome.names, c.names);
  }
  MemoryFileSystem uncreatable = question_files();
  uncreatable.failing_create = 1;
  uncreatable.removal_fails = true;
  EXPECT_EQ(convert(uncreatable).output, "Could not open output file\n");
}

TEST(Conversion, QuestionFileGoneBeforeTheSecondPass) {
  MemoryFileSystem files = question_files();
  files.before_open_for_reading = [&files](int opening) {
    if (opening == 2) files.files.erase("quiz.txt");
  };
  Outcome outcome = convert(files);
  EXPECT_EQ(outcome.output, ECHO + REPORT + "Could not open input file\n");
  EXPECT_EQ(outcome.database, OLD_DATABASE);
  EXPECT_EQ(outcome.names, std::set<std::string>{"quiz.pdb"});
  EXPECT_EQ(outcome.files_open, 0);
}

// The identity, like a disk's, sees a new size or an edit a tick later. A
// same-size edit within the tick is left to the second pass, which must
// meet every record line, and no more, at the size the record list
// promises; an edit that keeps every size writes the texts it reads, in a
// database as sound as any.
TEST(Conversion, QuestionFileChangedBetweenThePasses) {
  const std::string CHANGED = "Input file changed during conversion\n";
  const struct {
    const char* name;
    std::string second_pass;
    bool within_the_tick;  // and of the same size
    std::string message;
    std::string database;
  } cases[] = {
      {"grown", QUESTIONS + "\nOne more?", false, CHANGED, OLD_DATABASE},
      {"shrunk", "Quiz\r\nWhat is 2+2?\r\n4\r\nCapital of France?", false, CHANGED,
       OLD_DATABASE},
      {"line_changed", "Quiz\r\nWhat is 3+3?\r\n6!\r\nCapital of France?\r\nParis", false,
       CHANGED, OLD_DATABASE},
      {"emptied", "", false, CHANGED, OLD_DATABASE},
      {"same_size_edit", "Quiz\r\nWhat is 3+3?\r\n6\r\nCapital of France?\r\nParis", false,
       CHANGED, OLD_DATABASE},
      {"record_size_changed", "Quiz\r\nWhat is 2+2?\r\n44\nCapital of France?\r\nParis", true,
       CHANGED, OLD_DATABASE},
      {"line_feed_moved", "Quiz\r\nWhat is 2+2\r\n?4\r\nCapital of France?\r\nParis", true,
       CHANGED, OLD_DATABASE},
      {"record_line_more", "Quiz\nWhat is 2+2?\n4\r\nCapital of France?\r\nParis\n\n", true,
       CHANGED, OLD_DATABASE},
      {"record_line_fewer", "Quiz\r\nWhat is 2+2?\r\n4\r\nCapital of France?\x1A\nParis", true,
       CHANGED, OLD_DATABASE},
      {"every_size_kept", "Quiz\r\nWhat is 3+3?\r\n6\r\nCapital of Italy?!\r\nRome!", true, "",
       database("Quiz\n", {"What is 3+3?", "6", "Capital of Italy?!", "Rome!"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.within_the_tick) {
      ASSERT_EQ(c.second_pass.size(), QUESTIONS.size());
    }
    MemoryFileSystem files = question_files();
    files.before_open_for_reading = [&files, &c](int opening) {
      if (opening != 2) return;
      files.files["quiz.txt"] = c.second_pass;
      if (!c.within_the_tick) files.modified["quiz.txt"] = 1;
    };
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.output, ECHO + REPORT + c.message);
    EXPECT_EQ(outcome.database, c.database);
    EXPECT_EQ(outcome.names, BOTH_FILES);
    EXPECT_EQ(outcome.files_open, 0);
  }
}

// A file system that cannot tell a file's identity, as the seam allows,
// still converts; the second pass alone then catches a change, by the
// record count and the text sizes, whether or not the file's times moved.
TEST(Conversion, FileSystemWithoutIdentities) {
  const std::string CHANGED = "Input file changed during conversion\n";
  const struct {
    const char* name;
    std::string second_pass;
    std::string message;
    std::string database;
  } cases[] = {
      {"unchanged", QUESTIONS, REPORT,
       database("Quiz\n", {"What is 2+2?", "4", "Capital of France?", "Paris"})},
      {"grown", QUESTIONS + "\nOne more?", REPORT + CHANGED, OLD_DATABASE},
      {"record_size_changed", "Quiz\r\nWhat is 2+2?\r\n44\nCapital of France?\r\nParis",
       REPORT + CHANGED, OLD_DATABASE},
      {"emptied", "", REPORT + CHANGED, OLD_DATABASE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files = question_files();
    files.tells_identities = false;
    files.before_open_for_reading = [&files, &c](int opening) {
      if (opening != 2) return;
      files.files["quiz.txt"] = c.second_pass;
      files.modified["quiz.txt"] = 1;
    };
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.output, ECHO + c.message);
    EXPECT_EQ(outcome.database, c.database);
    EXPECT_EQ(outcome.names, BOTH_FILES);
    EXPECT_EQ(outcome.files_open, 0);
  }
}

// A change seen when the first pass ends is told in place of the report;
// one seen at the end of the second pass follows it.
TEST(Conversion, QuestionFileChangedDuringAPass) {
  MemoryFileSystem clean = question_files(5);
  convert(clean);
  int first_pass_reads = clean.reads / 2;
  for (int changing : {1, first_pass_reads, first_pass_reads + 1, clean.reads}) {
    SCOPED_TRACE(changing);
    MemoryFileSystem files = question_files(5);
    // The same bytes, one of them different, past what has been read, a
    // tick later.
    files.before_read = [&files, changing](int read) {
      if (read != changing) return;
      files.files["quiz.txt"].back() = '!';
      files.modified["quiz.txt"] = 1;
    };
    Outcome outcome = convert(files);
    bool first_pass = changing <= first_pass_reads;
    EXPECT_EQ(outcome.output, ECHO + (first_pass ? "" : REPORT) +
                                  "Input file changed during conversion\n");
    EXPECT_EQ(outcome.database, OLD_DATABASE);
    EXPECT_EQ(outcome.files_open, 0);
  }
}

// A refusal stands in the first 64 KiB block of these files, and that block
// is all that is read of them, however large they are.
TEST(Conversion, RefusalReadsOnlyTheFirstBlock) {
  std::string rest;
  for (int k = 0; k < 400000; ++k) rest += "question\n";
  std::string too_many = "N\n";
  for (int k = 0; k <= 3000; ++k) too_many += "r\n";
  const struct {
    const char* name;
    std::string start;
    std::string message;
  } cases[] = {
      {"name_too_long", std::string(31, 'n') + "\n", "Database name invalid\n"},
      {"name_empty", "\x1A", "Database name invalid\n"},
      {"line_too_long_at_record_line_1", "N\n" + std::string(4000, 'x') + "\n",
       "Line data too long at record : 1 \n"},
      {"line_too_long_at_record_line_3", "N\nq\na\n" + std::string(201, 'x') + "\n",
       "Line data too long at record : 3 \n"},
      {"too_many_records", too_many, "Too many records (at most 3000)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files = question_files();
    files.files["quiz.txt"] = c.start + rest;
    Outcome outcome = convert(files);
    ASSERT_GE(outcome.output.size(), c.message.size());
    EXPECT_EQ(outcome.output.substr(outcome.output.size() - c.message.size()), c.message);
    EXPECT_EQ(files.reads, 1);
    expect_old_database_kept(outcome);
  }
}

TEST(Conversion, RefusalsKeepTheOldDatabaseAndLeaveNoneWhereNoneWas) {
  for (const std::string& questions :
       {std::string(""), "N\n" + std::string(201, 'x') + "\n"}) {
    MemoryFileSystem files;
    files.files["quiz.txt"] = questions;
    Outcome outcome = convert(files);
    EXPECT_EQ(outcome.names, std::set<std::string>{"quiz.txt"});
    EXPECT_EQ(outcome.files_open, 0);

    files = MemoryFileSystem();
    files.files["quiz.txt"] = questions;
    files.files["quiz.pdb"] = OLD_DATABASE;
    expect_old_database_kept(convert(files));
  }
}

TEST(Conversion, DatabasePathThatCannotBeReplaced) {
  MemoryFileSystem files = question_files();
  files.read_only.insert("quiz.pdb");
  Outcome outcome = convert(files);
  EXPECT_EQ(outcome.output, "Could not open output file\n");
  expect_old_database_kept(outcome);
  EXPECT_EQ(files.reads, 0) << "decided before anything is read";
}

// The opening stage's refusals leave no file open and nothing created.
TEST(Conversion, OpeningRefusalsLeaveNoFileOpen) {
  MemoryFileSystem missing;
  EXPECT_EQ(convert(missing).output, "Could not open input file\n");
  EXPECT_EQ(missing.files_open(), 0);

  MemoryFileSystem same = question_files();
  same.files.erase("quiz.pdb");
  same.links["quiz.pdb"] = "quiz.txt";
  Outcome outcome = convert(same);
  EXPECT_EQ(outcome.output, "Output file would overwrite input file\n");
  EXPECT_EQ(outcome.names, std::set<std::string>{"quiz.txt"});
  EXPECT_EQ(outcome.files_open, 0);

  MemoryFileSystem uncreatable = question_files();
  uncreatable.failing_create = 1;
  outcome = convert(uncreatable);
  EXPECT_EQ(outcome.output, "Could not open output file\n");
  expect_old_database_kept(outcome);
}

// The outcome says what the last message says, with the number it names:
// whoever drives the conversion takes it from there, never from the texts.
TEST(Conversion, OutcomeTellsHowItEnded) {
  const std::string too_long = std::string(201, 'x') + "\n";
  std::string too_many = "Many";
  for (int k = 0; k <= 3000; ++k) too_many += "\nx";
  const struct {
    const char* name;
    std::string questions;
    std::function<void(MemoryFileSystem&)> arrange;
    ConversionEnding ending;
    int record_count;
    int record_line;
  } cases[] = {
      {"converted", QUESTIONS, nullptr, ConversionEnding::converted, 4, 0},
      {"only_the_name", "Quiz", nullptr, ConversionEnding::converted, 0, 0},
      {"missing", QUESTIONS, [](MemoryFileSystem& f) { f.files.erase("quiz.txt"); },
       ConversionEnding::could_not_open_input, 0, 0},
      {"same_file", QUESTIONS,
       [](MemoryFileSystem& f) {
         f.files.erase("quiz.pdb");
         f.links["quiz.pdb"] = "quiz.txt";
       },
       ConversionEnding::would_overwrite_input, 0, 0},
      {"uncreatable", QUESTIONS, [](MemoryFileSystem& f) { f.failing_create = 1; },
       ConversionEnding::could_not_open_output, 0, 0},
      {"name_invalid", std::string(32, 'N') + "\n1\n2", nullptr, ConversionEnding::name_invalid, 0, 0},
      // The echo's name has a zero byte in it and no line of its own
      // ends it on the console: the record line is still the first.
      {"name_with_zero_then_too_long", std::string("Na\0me\n", 6) + too_long, nullptr,
       ConversionEnding::line_too_long, 0, 1},
      {"third_line_too_long", "Quiz\n1\n2\n" + too_long, nullptr,
       ConversionEnding::line_too_long, 0, 3},
      {"too_many", too_many, nullptr, ConversionEnding::too_many_records, 0, 3001},
      {"first_read_fails", QUESTIONS, [](MemoryFileSystem& f) { f.failing_read = 1; },
       ConversionEnding::could_not_read_input, 0, 0},
      {"write_fails", QUESTIONS, [](MemoryFileSystem& f) { f.failing_write = 1; },
       ConversionEnding::could_not_write_output, 4, 0},
      {"commit_fails", QUESTIONS, [](MemoryFileSystem& f) { f.failing_commit = 1; },
       ConversionEnding::could_not_write_output, 4, 0},
      {"gone_before_second_pass", QUESTIONS,
       [](MemoryFileSystem& f) {
         f.before_open_for_reading = [&f](int opening) {
           if (opening == 2) f.files.erase("quiz.txt");
         };
       },
       ConversionEnding::could_not_open_input, 4, 0},
      {"changed_between_passes", QUESTIONS,
       [](MemoryFileSystem& f) {
         f.before_open_for_reading = [&f](int opening) {
           if (opening == 2) f.files["quiz.txt"] += "\nOne more?";
         };
       },
       ConversionEnding::input_changed, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files = question_files();
    files.files["quiz.txt"] = c.questions;
    if (c.arrange) c.arrange(files);
    StringConsole console;
    ConversionOutcome outcome = convert_question_file("quiz.txt", files, console);
    EXPECT_EQ(static_cast<int>(outcome.ending), static_cast<int>(c.ending));
    EXPECT_EQ(outcome.database_path, "quiz.pdb");
    EXPECT_EQ(outcome.record_count, c.record_count);
    EXPECT_EQ(outcome.question_count(), c.record_count / 2);
    EXPECT_EQ(outcome.record_line, c.record_line);
  }
}

TEST(Conversion, OutcomeNamesTheDerivedDatabasePath) {
  MemoryFileSystem files;
  StringConsole console;
  EXPECT_EQ(convert_question_file("lessons.2/quiz.txt", files, console).database_path,
            "lessons.2/quiz.pdb");
}

}  // namespace
