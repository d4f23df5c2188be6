#include "io/path_name.h"

namespace {

bool is_ascii_letter(PathChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

PathChar folded(PathChar c) { return c >= 'A' && c <= 'Z' ? static_cast<PathChar>(c - 'A' + 'a') : c; }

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
  if (first.size() != second.size()) return false;
  for (std::size_t k = 0; k < first.size(); ++k)
    if (folded(first[k]) != folded(second[k])) return false;
  return true;
}
