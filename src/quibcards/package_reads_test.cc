#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "io/memory_file_system.h"
#include "quibcards/quibcards.h"
#include "support/tool_run.h"
#include "support/zip_bytes.h"

namespace {


const std::string NOT_SQLITE =
    "quibcards: deck.apkg: its collection collection.anki21 is no database that SQLite can open "
    "(file is not a database)\n";

// A package is read at the places that its zip archive's reader asks
// for: a read or a seek that fails at any of them says so, and nothing is
// written; read in small pieces, it reads the same.
TEST(ImportPackages, AReadOrSeekThatFailsAnywhereSaysSo) {
  const std::string package = zip_of("collection.anki21", std::string(3000, 'x'));
  MemoryFileSystem whole;
  whole.files["deck.apkg"] = package;
  ToolRun first = run_tool(run_quibcards, "quibcards", whole, {"deck.apkg"});
  ASSERT_EQ(first.errors, NOT_SQLITE);
  ASSERT_GT(whole.seeks, 1);
  for (bool seeking : {false, true}) {
    int calls = seeking ? whole.seeks : whole.reads;
    for (int failing = 1; failing <= calls; ++failing) {
      SCOPED_TRACE((seeking ? "seek " : "read ") + std::to_string(failing));
      MemoryFileSystem files;
      files.files["deck.apkg"] = package;
      files.files["quiz.txt"] = "old";
      (seeking ? files.failing_seek : files.failing_read) = failing;
      ToolRun run = run_tool(run_quibcards, "quibcards", files, {"-o", "quiz.txt", "deck.apkg"});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errors, "quibcards: deck.apkg: cannot be read: failed on purpose\n");
      EXPECT_EQ(files.files.size(), 2u);
      EXPECT_EQ(files.files["quiz.txt"], "old");
    }
  }
  MemoryFileSystem pieces;
  pieces.files["deck.apkg"] = package;
  pieces.read_limit = 7;
  EXPECT_EQ(run_tool(run_quibcards, "quibcards", pieces, {"deck.apkg"}).errors, NOT_SQLITE);
}

}  // namespace
