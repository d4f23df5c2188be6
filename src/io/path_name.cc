#include "io/path_name.h"

namespace {

bool is_ascii_letter(PathChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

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
