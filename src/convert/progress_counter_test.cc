#include "convert/progress_counter.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Every carry, up to one digit more than the largest number of progress
// lines a run prints.
TEST(ProgressCounter, CountsUpAsPrintfWritesTheNumbers) {
  ProgressCounter counter;
  for (int number = 0; number <= 100000; ++number) {
    ASSERT_EQ(counter.line(), std::to_string(number) + "\n");
    counter.count_up();
  }
}

}  // namespace
