#ifndef QUIBMAKE_CONVERT_OUTPUT_PATH_H
#define QUIBMAKE_CONVERT_OUTPUT_PATH_H

#include "io/file_system.h"

// The question file's path cut at its first '.', wherever that stands,
// followed by ".pdb". Path separators play no part.
Path derive_output_path(PathView input_path);

#endif
