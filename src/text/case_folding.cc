#include "text/case_folding.h"

#include <cstddef>

namespace {

// Every `step`-th character from `first` to `last` folds to itself plus
// `delta`.
struct FoldedRange {
  char32_t first;
  char32_t last;
  int delta;
  int step;
};

constexpr FoldedRange FOLDED_RANGES[] = {
#include "text/case_folding_table.inc"
};

}  // namespace

char32_t folded_case(char32_t code) {
  // The ranges are in order: a binary search for the last that starts at
  // or before `code`.
  std::size_t low = 0;
  std::size_t high = sizeof FOLDED_RANGES / sizeof FOLDED_RANGES[0];
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    if (FOLDED_RANGES[middle].first <= code)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == 0) return code;
  const FoldedRange& range = FOLDED_RANGES[low - 1];
  if (code > range.last || (code - range.first) % static_cast<char32_t>(range.step) != 0)
    return code;
  return static_cast<char32_t>(static_cast<long>(code) + range.delta);
}
