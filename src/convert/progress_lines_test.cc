#include "convert/progress_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory/memory_file_system.h"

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
  StringConsole collected;
  ProgressLines lines(collected);
  for (int number = 0; number <= LAST; ++number) lines.print_next();
  lines.print_collected();

  // Line by line, so that a failure names the first wrong number.
  std::size_t at = 0;
  for (int number = 0; number <= LAST; ++number) {
    std::string expected = std::to_string(number) + "\n";
    ASSERT_EQ(collected.text.substr(at, expected.size()), expected);
    at += expected.size();
  }
  EXPECT_EQ(at, collected.text.size());
}

TEST(ProgressLines, CollectedOnlyWhereTheConsoleDoesNotShowEachTextAtOnce) {
  TerminalConsole terminal;
  ProgressLines lines(terminal);
  for (int number = 0; number <= LAST; ++number) {
    lines.print_next();
    ASSERT_EQ(terminal.texts.size(), static_cast<std::size_t>(number) + 1) << "each line at once";
    ASSERT_EQ(terminal.texts.back(), std::to_string(number) + "\n");
  }
  lines.print_collected();
  EXPECT_EQ(terminal.texts.size(), static_cast<std::size_t>(LAST) + 1) << "nothing left over";

  StringConsole collected;
  ProgressLines collecting(collected);
  collecting.print_next();
  EXPECT_EQ(collected.text, "") << "collected until asked";
  collecting.print_collected();
  EXPECT_EQ(collected.text, "0\n");
}

}  // namespace
