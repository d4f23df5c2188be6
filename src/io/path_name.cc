#include "io/path_name.h"

#include <type_traits>

#include "text/case_folding.h"
#include "text/utf8.h"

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
  if constexpr (sizeof(PathChar) == 1) {
    char32_t code;
    std::size_t length = utf8_character(reinterpret_cast<const unsigned char*>(name.data()),
                                        name.size(), at, code);
    if (length == 0) return LONE_UNIT + unit(at++);
    at += length;
    return code;
  } else {
    char32_t first = unit(at++);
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

bool is_option(PathView argument, std::string_view option) {
  if (argument.size() != option.size()) return false;
  for (std::size_t k = 0; k < option.size(); ++k)
    if (argument[k] != static_cast<PathChar>(option[k])) return false;
  return true;
}
