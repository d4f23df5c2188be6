#ifndef QUIBMAKE_CONVERT_CONVERSION_H
#define QUIBMAKE_CONVERT_CONVERSION_H

#include "io/console.h"
#include "io/file_system.h"

// Converts the open question file into the database's replacement, which
// create_replacement made: the first pass measures every line, then the
// header and the record list go out, and a second pass over the question
// file, opened again from `input_path`, writes the records. Only a whole
// database takes the place of the old one; every other ending leaves the
// old one as it was. Every way it ends prints one message, and no file is
// left open.
void run_conversion(FileSystem& files, Console& console, PathView input_path,
                    PathView output_path, FileHandle question_file,
                    FileHandle replacement);

#endif
