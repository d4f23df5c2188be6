#include "console.h"

void print_number(Console& console, int number) {
  char digits[12];
  char* first = digits + sizeof digits;
  // Negative values are built from the negated unsigned value, so that the
  // smallest int needs no special case.
  unsigned int rest = number < 0 ? 0u - static_cast<unsigned int>(number)
                                 : static_cast<unsigned int>(number);
  do {
    *--first = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (number < 0) *--first = '-';
  console.write(first, static_cast<std::size_t>(digits + sizeof digits - first));
}
