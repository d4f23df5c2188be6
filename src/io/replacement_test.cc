// The replacement's owner: the temporary file goes on every way out but a
// commit, once, and the two kinds of handle cannot stand for each other.

#include "io/replacement.h"

#include <set>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "io/memory_file_system.h"
#include "io/reading_file.h"

namespace {

static_assert(!std::is_convertible_v<ReplacementHandle, ReadingHandle> &&
                  !std::is_convertible_v<ReadingHandle, ReplacementHandle>,
              "the two kinds of handle are distinct types");
static_assert(!std::is_invocable_v<decltype(&FileSystem::close), FileSystem&, ReplacementHandle>,
              "a replacement cannot be closed as a file read");
static_assert(!std::is_invocable_v<decltype(&FileSystem::write), FileSystem&, ReadingHandle,
                                   const void*, std::size_t>,
              "a file read cannot be written");

const std::string OLD = "the old database";

MemoryFileSystem with_old_database() {
  MemoryFileSystem files;
  files.files["quiz.pdb"] = OLD;
  return files;
}

std::set<std::string> names(const MemoryFileSystem& files) {
  std::set<std::string> all;
  for (const auto& file : files.files) all.insert(file.first);
  return all;
}

TEST(Replacement, EveryWayOutButACommitDiscardsOnce) {
  const struct {
    const char* name;
    bool writes;
    int failing_write;
  } cases[] = {
      {"never_written", false, 0},
      {"written_not_committed", true, 0},
      {"write_failed", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files = with_old_database();
    files.failing_write = c.failing_write;
    {
      Replacement replacement(files, "quiz.pdb");
      ASSERT_TRUE(replacement.is_open());
      EXPECT_EQ(files.files.size(), 2u) << "the temporary file beside the old one";
      if (c.writes) {
        EXPECT_EQ(replacement.write("new", 3), c.failing_write == 0);
      }
    }
    EXPECT_EQ(files.discards, 1);
    EXPECT_EQ(files.commits, 0);
    EXPECT_EQ(names(files), std::set<std::string>{"quiz.pdb"});
    EXPECT_EQ(files.files["quiz.pdb"], OLD);
    EXPECT_EQ(files.files_open(), 0);
  }
}

TEST(Replacement, ACommitTakesThePathsPlaceAndLeavesNothingToDiscard) {
  MemoryFileSystem files = with_old_database();
  {
    Replacement replacement(files, "quiz.pdb");
    EXPECT_TRUE(replacement.write("new", 3));
    EXPECT_TRUE(replacement.commit());
    EXPECT_FALSE(replacement.is_open());
    EXPECT_FALSE(replacement.write("more", 4));
    EXPECT_FALSE(replacement.commit());
  }
  EXPECT_EQ(files.commits, 1);
  EXPECT_EQ(files.discards, 0);
  EXPECT_EQ(names(files), std::set<std::string>{"quiz.pdb"});
  EXPECT_EQ(files.files["quiz.pdb"], "new");
  EXPECT_EQ(files.files_open(), 0);
}

TEST(Replacement, AFailedCommitLeavesThePathAndNothingToDiscard) {
  MemoryFileSystem files = with_old_database();
  files.failing_commit = 1;
  {
    Replacement replacement(files, "quiz.pdb");
    EXPECT_TRUE(replacement.write("new", 3));
    EXPECT_FALSE(replacement.commit());
    EXPECT_FALSE(replacement.is_open());
  }
  EXPECT_EQ(files.discards, 0);
  EXPECT_EQ(names(files), std::set<std::string>{"quiz.pdb"});
  EXPECT_EQ(files.files["quiz.pdb"], OLD);
  EXPECT_EQ(files.files_open(), 0);
}

TEST(Replacement, APathThatCannotBeReplacedGivesNothingToWriteOrDiscard) {
  MemoryFileSystem files = with_old_database();
  files.read_only.insert("quiz.pdb");
  {
    Replacement replacement(files, "quiz.pdb");
    EXPECT_FALSE(replacement.is_open());
    EXPECT_FALSE(replacement.write("new", 3));
    EXPECT_FALSE(replacement.commit());
  }
  EXPECT_EQ(files.writes, 0);
  EXPECT_EQ(files.commits + files.discards, 0);
  EXPECT_EQ(files.files["quiz.pdb"], OLD);
}

TEST(ReadingFile, ClosedOnceWhenItsOwnerGoesOrBefore) {
  MemoryFileSystem files = with_old_database();
  {
    ReadingFile file(files, "quiz.pdb");
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(files.files_open(), 1);
  }
  EXPECT_EQ(files.files_open(), 0);
  {
    ReadingFile file(files, "quiz.pdb");
    file.close();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(files.files_open(), 0);
    ReadingFile missing(files, "nothing.txt");
    EXPECT_FALSE(missing.is_open());
  }
  EXPECT_EQ(files.files_open(), 0);
}

}  // namespace
