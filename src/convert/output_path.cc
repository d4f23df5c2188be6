#include "convert/output_path.h"

PathView cut_at_first_dot(PathView input_path, PathSeparators separators) {
  std::size_t name = file_name_start(input_path, separators);
  std::size_t first_not_dot = input_path.find_first_not_of(PathChar{'.'}, name);
  std::size_t cut = first_not_dot == PathView::npos
                        ? input_path.size()
                        : input_path.find(PathChar{'.'}, first_not_dot);
  return input_path.substr(0, cut);
}

Path derive_output_path(PathView input_path, PathSeparators separators) {
  constexpr PathChar EXTENSION[] = {'.', 'p', 'd', 'b', 0};
  Path output_path(cut_at_first_dot(input_path, separators));
  output_path += EXTENSION;
  return output_path;
}
