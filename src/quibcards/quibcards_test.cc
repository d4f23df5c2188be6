#include "quibcards/quibcards.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "io/memory_file_system.h"
#include "support/tool_run.h"

namespace {

using Imported = ToolRun;

Imported import(MemoryFileSystem& files, std::initializer_list<const char*> arguments) {
  return run_tool(run_quibcards, "quibcards", files, arguments);
}

const std::string DECK = "#html:true\n" + std::string(70000, 'q') + "\t<b>a</b>\n";
const std::string SUMMARY =
    "quibcards: deck.tsv: 1 card for the database deck; HTML removed from 1 card\n";
const std::string LONG_LINE =
    "quibcards: deck.tsv:2:1: card 1's question has 70000 characters, more than the 200 "
    "that quibmake takes\n";

// Failures that the disk rarely shows: a read that fails in any block says
// so and writes nothing; a replacement that fails at any step leaves the
// old question file as it was and no other file.
TEST(ImportFiles, FailuresOfTheFilesLeaveNothingHalfDone) {
  for (int block = 1; block <= 2; ++block) {
    SCOPED_TRACE(block);
    MemoryFileSystem files;
    files.files["deck.tsv"] = DECK;
    files.failing_read = block;
    Imported run = import(files, {"deck.tsv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "quibcards: deck.tsv: cannot be read: failed on purpose\n");
  }
  for (int failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE(failing);
    MemoryFileSystem files;
    files.files["deck.tsv"] = DECK;
    files.files["quiz.txt"] = "old";
    files.failing_create = failing == 1;
    files.failing_write = failing == 2;
    files.failing_commit = failing == 3;
    Imported run = import(files, {"-o", "quiz.txt", "deck.tsv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              LONG_LINE + "quibcards: quiz.txt: cannot be written: failed on purpose\n");
    EXPECT_EQ(files.files.size(), 2u);
    EXPECT_EQ(files.files["quiz.txt"], "old");
  }
  // Read in small pieces, the deck is the same.
  MemoryFileSystem files;
  files.files["deck.tsv"] = DECK;
  files.read_limit = 7;
  Imported run = import(files, {"-o", "quiz.txt", "deck.tsv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, LONG_LINE + SUMMARY);
  EXPECT_EQ(files.files["quiz.txt"], "deck\r\n" + std::string(70000, 'q') + "\r\na");
}

// A deck larger than any that quibcards reads is refused by its size,
// once its first bytes have told that it is no package and before any
// more of it is read.
TEST(ImportFiles, HugeDeckIsRefusedByItsSize) {
  MemoryFileSystem files;
  files.files["deck.tsv"] = std::string(4 * 1024 * 1024 + 1, 'x');
  files.failing_read = 2;
  Imported run = import(files, {"deck.tsv"});
  EXPECT_EQ(run.errors, "quibcards: deck.tsv: larger than any deck that quibcards reads (4 MiB)\n");
  EXPECT_EQ(files.reads, 1);
}

}  // namespace
