#include "convert/output_path.h"

#include <gtest/gtest.h>

// The database lands beside its question file whatever dots stand in the
// folders: cutting the whole path at its first '.' once wrote
// lessons.2/quiz.txt's database over lessons.pdb, outside the folder.
TEST(DeriveOutputPath, CutsTheFileNameAtItsFirstDot) {
  const struct {
    const char* input;
    const char* output;
  } cases[] = {
      {"quiz.txt", "quiz.pdb"},
      {"quiz", "quiz.pdb"},
      {"quiz.old.txt", "quiz.pdb"},
      {"lessons.2/quiz.txt", "lessons.2/quiz.pdb"},
      {"./quiz.txt", "./quiz.pdb"},
      {"../lessons/quiz.txt", "../lessons/quiz.pdb"},
      {".hidden.txt", ".hidden.pdb"},
      {"..quiz.txt", "..quiz.pdb"},
      {"...", "....pdb"},
      {"lessons/...", "lessons/....pdb"},
      {"lessons/.hidden", "lessons/.hidden.pdb"},
      {"/home/john.doe/quiz.v2.txt", "/home/john.doe/quiz.pdb"},
      {"lessons/quiz", "lessons/quiz.pdb"},
      {"quiz.", "quiz.pdb"},
      {"", ".pdb"},
      {"quiz.pdb", "quiz.pdb"},
      {"\xE9t\xE9.txt", "\xE9t\xE9.pdb"},
      // A backslash is a byte of the name here, as Linux takes it.
      {"lessons.2\\quiz.txt", "lessons.pdb"},
      {"C:quiz.txt", "C:quiz.pdb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(derive_output_path(c.input, PathSeparators::posix), c.output) << c.input;
}

TEST(DeriveOutputPath, WindowsSeparatorsAndDriveLetters) {
  const struct {
    const char* input;
    const char* output;
  } cases[] = {
      {"quiz.txt", "quiz.pdb"},
      {"C:\\Users\\john.doe\\quiz.v2.txt", "C:\\Users\\john.doe\\quiz.pdb"},
      {"C:\\Users\\john.doe\\Desktop\\quiz.txt", "C:\\Users\\john.doe\\Desktop\\quiz.pdb"},
      {"C:\\src\\MyApp.Core\\quiz.txt", "C:\\src\\MyApp.Core\\quiz.pdb"},
      {".\\quiz.txt", ".\\quiz.pdb"},
      {"..\\lessons\\quiz.txt", "..\\lessons\\quiz.pdb"},
      {"lessons.2\\quiz.txt", "lessons.2\\quiz.pdb"},
      {"lessons.2/quiz.txt", "lessons.2/quiz.pdb"},
      {"C:quiz.old.txt", "C:quiz.pdb"},
      {"C:.hidden.txt", "C:.hidden.pdb"},
      {"\\\\server\\share.1\\quiz.txt", "\\\\server\\share.1\\quiz.pdb"},
      {"C:\\quiz.v2\\.hidden.txt", "C:\\quiz.v2\\.hidden.pdb"},
      // Only a letter and a colon at the start are a drive.
      {"1:quiz.txt", "1:quiz.pdb"},
      {"ab:c.txt", "ab:c.pdb"},
      {"", ".pdb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(derive_output_path(c.input, PathSeparators::windows), c.output) << c.input;
}

TEST(DeriveOutputPath, TakesPathsOfAnyLength) {
  std::string long_stem(5000, 'q');
  EXPECT_EQ(derive_output_path(long_stem + ".txt"), long_stem + ".pdb");
  EXPECT_EQ(derive_output_path(long_stem), long_stem + ".pdb");
  std::string long_folder = std::string(5000, 'd') + ".2/";
  EXPECT_EQ(derive_output_path(long_folder + "quiz.txt"), long_folder + "quiz.pdb");
}
