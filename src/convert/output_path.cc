#include "convert/output_path.h"

namespace {

bool is_ascii_letter(PathChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the file name starts: past the last separator.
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

}  // namespace

Path derive_output_path(PathView input_path, PathSeparators separators) {
  constexpr PathChar EXTENSION[] = {'.', 'p', 'd', 'b', 0};
  std::size_t name = file_name_start(input_path, separators);
  std::size_t first_not_dot = input_path.find_first_not_of(PathChar{'.'}, name);
  std::size_t cut = first_not_dot == PathView::npos
                        ? input_path.size()
                        : input_path.find(PathChar{'.'}, first_not_dot);
  Path output_path(input_path.substr(0, cut));
  output_path += EXTENSION;
  return output_path;
}
