#ifndef QUIBMAKE_APP_OUTPUT_PATH_H
#define QUIBMAKE_APP_OUTPUT_PATH_H

#include <string>
#include <string_view>

// The question file's path cut at its first '.', wherever that stands,
// followed by ".pdb". Path separators play no part.
std::string derive_output_path(std::string_view input_path);

#endif
