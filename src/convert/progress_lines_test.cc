#include "convert/progress_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_file_system.h"

namespace {

// A console that keeps each text apart.
struct TextsConsole final : Console {
  std::vector<std::string> texts;
  void write(const char* bytes, std::size_t size) override { texts.emplace_back(bytes, size); }
  void write_path(PathView) override {}
  void write_name(const unsigned char*, std::size_t) override {}
};

// Every carry, up to one digit more than the most progress lines a run
// prints.
constexpr int LAST = 100000;

TEST(ProgressLines, CountUpAsPrintfWritesTheNumbers) {
  StringConsole collected;
  ProgressLines lines(collected);
  for (int number = 0; number <= LAST; ++number) lines.print_next();

  // Line by line, so that a failure names the first wrong number.
  std::size_t at = 0;
  for (int number = 0; number <= LAST; ++number) {
    std::string expected = std::to_string(number) + "\n";
    ASSERT_EQ(collected.text.substr(at, expected.size()), expected);
    at += expected.size();
  }
  EXPECT_EQ(at, collected.text.size());
}

// The console collects the texts and shows them before the program waits
// on a read: a line that the progress lines held back would miss that.
TEST(ProgressLines, EachLineReachesTheConsoleAtOnce) {
  TextsConsole console;
  ProgressLines lines(console);
  for (int number = 0; number <= LAST; ++number) {
    lines.print_next();
    ASSERT_EQ(console.texts.size(), static_cast<std::size_t>(number) + 1);
    ASSERT_EQ(console.texts.back(), std::to_string(number) + "\n");
  }
}

}  // namespace
