#include "convert/output_path.h"

Path derive_output_path(PathView input_path) {
  constexpr PathChar EXTENSION[] = {'.', 'p', 'd', 'b', 0};
  Path output_path(input_path.substr(0, input_path.find(PathChar{'.'})));
  output_path += EXTENSION;
  return output_path;
}
