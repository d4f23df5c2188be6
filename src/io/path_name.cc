#include "io/path_name.h"

#include <type_traits>

#include "io/case_folding.h"

namespace {

bool is_ascii_letter(PathChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where a unit is not part of well-formed UTF-8 or UTF-16: a value beyond
// every character, so that it equals only the same unit.
constexpr char32_t LONE_UNIT = 0x110000;

// The next character of `name` from `at`, which it moves past it: UTF-8
// where a path is bytes, UTF-16 where it is wide characters.
char32_t next_character(PathView name, std::size_t& at) {
  auto unit = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<PathChar>>(name[k]));
  };
  char32_t first = unit(at++);
  if constexpr (sizeof(PathChar) == 1) {
    if (first < 0x80) return first;
    std::size_t length = first >= 0xC2 && first < 0xE0   ? 2
                         : first >= 0xE0 && first < 0xF0 ? 3
                         : first >= 0xF0 && first < 0xF5 ? 4
                                                         : 0;
    if (length == 0 || at + length - 1 > name.size()) return LONE_UNIT + first;
    char32_t code = first & (0x7F >> length);
    for (std::size_t k = 0; k + 1 < length; ++k) {
      char32_t next = unit(at + k);
      if ((next & 0xC0) != 0x80) return LONE_UNIT + first;
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and codes past U+10FFFF are no characters.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return LONE_UNIT + first;
    at += length - 1;
    return code;
  } else {
    if (first >= 0xD800 && first <= 0xDBFF && at < name.size() && unit(at) >= 0xDC00 &&
        unit(at) <= 0xDFFF)
      return 0x10000 + ((first - 0xD800) << 10) + (unit(at++) - 0xDC00);
    return first;
  }
}

}  // namespace

std::size_t file_name_start(PathView path, PathSeparators separators) {
  std::size_t start = 0;
  if (separators == PathSeparators::windows && path.size() >= 2 && is_ascii_letter(path[0]) &&
      path[1] == ':')
    start = 2;
  for (std::size_t k = start; k < path.size(); ++k) {
    bool separator = path[k] == '/' || (separators == PathSeparators::windows && path[k] == '\\');
    if (separator) start = k + 1;
  }
  return start;
}

bool equal_but_for_case(PathView first, PathView second) {
  std::size_t in_first = 0;
  std::size_t in_second = 0;
  while (in_first < first.size() && in_second < second.size())
    if (folded_case(next_character(first, in_first)) !=
        folded_case(next_character(second, in_second)))
      return false;
  return in_first == first.size() && in_second == second.size();
}
