// A file system that ignores letter case may give each spelling of a name
// its own identity (exFAT under FUSE), so a name in the same folder that
// differs only in letter case counts as the open file too.

#include "io/same_file.h"

#include <gtest/gtest.h>

#include "io/memory_file_system.h"
#include "io/reading_file.h"

namespace {

TEST(WouldReplaceOpenFile, SameFolderAndNameButForLetterCase) {
  const struct {
    const char* open;
    const char* path;
    bool replaces;
  } cases[] = {
      {"quiz.pdb", "quiz.pdb", true},
      {"quiz.pdb", "QUIZ.PDB", true},
      {"QUIZ.PDB", "QUIZ.pdb", true},
      {"quiz.pdb", "./Quiz.Pdb", true},
      {"./quiz.pdb", "QUIZ.PDB", true},
      {"lessons/quiz.pdb", "lessons/QUIZ.pdb", true},
      {"lessons/quiz.pdb", "./lessons/QUIZ.pdb", true},
      {"lessons/quiz.pdb", "QUIZ.pdb", false},
      {"quiz.pdb", "lessons/QUIZ.pdb", false},
      {"quiz.pdb", "quiz.txt", false},
      {"quiz.pdb", "quiz.pdb2", false},
      {"quiz.pdb", "", false},
      // Letters of any script, as a file system that ignores case folds
      // them: é and É, ω and Ω, the Kelvin sign and k.
      {"\xC3\xA9.pdb", "\xC3\x89.pdb", true},
      {"\xCF\x89.pdb", "\xCE\xA9.PDB", true},
      {"\xE2\x84\xAA.pdb", "k.pdb", true},
      // From U+0100 on, every other character is a capital: U+0100 and
      // U+0101 are one, U+0101 and U+0102 two; U+0414 and U+0434 lie 32 apart.
      {"\xC4\x81.pdb", "\xC4\x80.pdb", true},
      {"\xC4\x81.pdb", "\xC4\x82.pdb", false},
      {"\xC4\x83.pdb", "\xC4\x82.PDB", true},
      {"\xD0\xB4.pdb", "\xD0\x94.pdb", true},
      // Bytes that are no UTF-8 fold as nothing: 0xC9 and 0xE9 are two.
      {"\xE9.pdb", "\xC9.pdb", false},
      {"\xC3\xA9.pdb", "\xC3\xA8.pdb", false},
      {"[.pdb", "{.pdb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.open) + " " + c.path);
    MemoryFileSystem files;
    files.directories.insert("lessons");
    files.files[c.open] = "a question file";
    ReadingFile open(files, c.open);
    ASSERT_TRUE(open.is_open());
    EXPECT_EQ(would_replace_open_file(files, open.handle(), c.open, c.path), c.replaces);
  }
}

}  // namespace
