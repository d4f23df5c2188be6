// The DOS command tail split as the other builds' systems split a command
// line.

#include "os/dos_command_tail.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Passes the tail without a length byte, and checks for every case that the program's own pointer
// comes first and a null pointer follows the last argument. Only the arguments between are given
// back.
std::vector<std::string> split(const std::string& tail) {
  static char program[] = "QUIBMAKE";
  CommandLine line;
  split_command_tail(reinterpret_cast<const unsigned char*>(tail.data()), tail.size(), program,
                     line);
  std::vector<std::string> arguments;
  EXPECT_EQ(line.arguments[0], program);
  for (int k = 1; k < line.count; ++k) arguments.push_back(line.arguments[k]);
  EXPECT_EQ(line.arguments[line.count], nullptr);
  return arguments;
}

using Arguments = std::vector<std::string>;

// Tails end both at a carriage return and at their size alone; a quote may open in mid-argument or
// stay open to the end.
TEST(DosCommandTail, BlanksAndTabsSeparateQuotesHold) {
  const struct {
    std::string tail;
    Arguments arguments;
  } cases[] = {
      {"", {}},
      {"\r", {}},
      {" \t \r", {}},
      {" quiz.txt\r", {"quiz.txt"}},
      {"quiz.txt", {"quiz.txt"}},
      {"\tquiz.txt \t", {"quiz.txt"}},
      {" a b\tc\r", {"a", "b", "c"}},
      {" \"my quiz.txt\"\r", {"my quiz.txt"}},
      {" my\" \"quiz.txt\r", {"my quiz.txt"}},
      {" \"\"\r", {""}},
      {" \"\" \"\"\r", {"", ""}},
      {" \"a\tb\" c\r", {"a\tb", "c"}},
      {" \"open to the end\r", {"open to the end"}},
      {" C:\\LESSONS\\\"\r", {"C:\\LESSONS\\"}},
      {" a\rb c", {"a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.tail), c.arguments) << c.tail;
}

// No more than the PSP's 127 bytes are read, whatever the length byte says.
TEST(DosCommandTail, FullTailAndNoMore) {
  std::string tail;
  // This makes 128 bytes. The cut at 127 drops only the last blank, so the 64th x, at index 126,
  // still counts and "past" is never reached.
  for (int k = 0; k < 64; ++k) tail += "x ";
  tail += "past";
  Arguments arguments = split(tail);
  EXPECT_EQ(arguments.size(), 64u);
  EXPECT_EQ(arguments.back(), "x");

  // Three bytes a round stop at 126, which gives 42 empty arguments.
  std::string empties;
  while (empties.size() + 3 <= COMMAND_TAIL_SIZE) empties += "\"\" ";
  EXPECT_EQ(split(empties), Arguments(empties.size() / 3, ""));
}

}  // namespace
