#ifndef QUIBMAKE_CONVERT_OUTPUT_PATH_H
#define QUIBMAKE_CONVERT_OUTPUT_PATH_H

#include "io/file_system.h"
#include "io/path_name.h"

// The database beside its question file: the question file's path with
// its file name cut at the first '.' past any leading dots (.hidden.txt
// gives .hidden), then ".pdb". The folders stay as they are, dots and all.
Path derive_output_path(PathView input_path, PathSeparators separators = HOST_SEPARATORS);

// The part of the path that derive_output_path keeps: the folders, and the
// file name up to its first '.' past any leading dots.
PathView cut_at_first_dot(PathView input_path, PathSeparators separators = HOST_SEPARATORS);

#endif
