#include "convert/output_path.h"

#include <gtest/gtest.h>

TEST(DeriveOutputPath, CutsAtTheFirstDotOfTheWholePath) {
  const struct {
    const char* input;
    const char* output;
  } cases[] = {
      {"quiz.txt", "quiz.pdb"},
      {"quiz", "quiz.pdb"},
      {"quiz.old.txt", "quiz.pdb"},
      {"lessons\\quiz.txt", "lessons\\quiz.pdb"},
      {"lessons.2\\quiz.txt", "lessons.pdb"},
      {".\\quiz.txt", ".pdb"},
      {"..\\lessons\\quiz.txt", ".pdb"},
      {"./quiz.txt", ".pdb"},
      {"lessons/quiz", "lessons/quiz.pdb"},
      {"", ".pdb"},
      {"quiz.pdb", "quiz.pdb"},
      {"\xE9t\xE9.txt", "\xE9t\xE9.pdb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(derive_output_path(c.input), c.output) << c.input;
}

TEST(DeriveOutputPath, TakesPathsOfAnyLength) {
  std::string long_stem(5000, 'q');
  EXPECT_EQ(derive_output_path(long_stem + ".txt"), long_stem + ".pdb");
  EXPECT_EQ(derive_output_path(long_stem), long_stem + ".pdb");
}
