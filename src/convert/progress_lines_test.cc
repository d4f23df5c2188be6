#include "convert/progress_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory_file_system.h"

namespace {

// A console that shows each text at once, as a terminal does, and keeps
// each one apart.
struct TerminalConsole final : Console {
  std::vector<std::string> texts;
  void write(const char* bytes, std::size_t size) override { texts.emplace_back(bytes, size); }
  void write_path(PathView) override {}
  void write_name(const unsigned char*, std::size_t) override {}
  bool shows_each_text_at_once() const override { return true; }
};

// Every carry, up to one digit more than the most progress lines a run
// prints.
constexpr int LAST = 100000;

TEST(ProgressLines, CountUpAsPrintfWritesTheNumbers) {
  std::string expected;
  for (int number = 0; number <= LAST; ++number) expected += std::to_string(number) + "\n";

  StringConsole collected;
  ProgressLines lines(collected);
  for (int number = 0; number <= LAST; ++number) lines.print_next();
  lines.print_collected();
  EXPECT_EQ(collected.text, expected);
}

TEST(ProgressLines, CollectedOnlyWhereTheConsoleDoesNotShowEachTextAtOnce) {
  TerminalConsole terminal;
  ProgressLines lines(terminal);
  for (int number = 0; number <= LAST; ++number) {
    lines.print_next();
    ASSERT_EQ(terminal.texts.back(), std::to_string(number) + "\n");
  }
  lines.print_collected();
  EXPECT_EQ(terminal.texts.size(), static_cast<std::size_t>(LAST + 1));

  StringConsole collected;
  ProgressLines collecting(collected);
  collecting.print_next();
  EXPECT_EQ(collected.text, "") << "collected until asked";
  collecting.print_collected();
  EXPECT_EQ(collected.text, "0\n");
}

}  // namespace
