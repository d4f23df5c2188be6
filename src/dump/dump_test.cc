#include "dump/dump.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory/memory_file_system.h"
#include "support/database_bytes.h"
#include "support/string_stream.h"

namespace {

struct Dumped {
  int status = -1;
  std::string output;
  std::string errors;
};

Dumped dump(MemoryFileSystem& files, std::initializer_list<const char*> arguments) {
  std::vector<const char*> argv{"quibdump"};
  argv.insert(argv.end(), arguments);
  StringStream output;
  StringStream errors;
  Dumped run;
  run.status = run_quibdump(static_cast<int>(argv.size()), argv.data(), files, output, errors);
  run.output = output.text;
  run.errors = errors.text;
  EXPECT_EQ(files.files_open(), 0);
  return run;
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
