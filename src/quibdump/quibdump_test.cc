#include "quibdump/quibdump.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_file_system.h"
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

}  // namespace
