/*
 * Builds the database path; without a '.', find's npos keeps the whole input path.
 */
#include "app/output_path.h"

std::string derive_output_path(std::string_view input_path) {
  std::string output_path(input_path.substr(0, input_path.find('.')));
  output_path += ".pdb";
  return output_path;
}
