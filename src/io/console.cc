#include "io/console.h"

#include <cassert>

void print_number(Console& console, int number, std::string_view after) {
  constexpr std::size_t MOST_AFTER = 8;
  assert(after.size() <= MOST_AFTER);
  char digits[12 + MOST_AFTER];
  char* last = digits + 12;
  for (std::size_t k = 0; k < after.size(); ++k) last[k] = after[k];
  char* first = last;
  // Negative values are built from the negated unsigned value, so that the
  // smallest int needs no special case.
  unsigned int rest = number < 0 ? 0u - static_cast<unsigned int>(number)
                                 : static_cast<unsigned int>(number);
  do {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (number < 0) *--first = '-';
  console.write(first, static_cast<std::size_t>(last - first) + after.size());
}
