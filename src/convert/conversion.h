#ifndef QUIBMAKE_CONVERT_CONVERSION_H
#define QUIBMAKE_CONVERT_CONVERSION_H

#include "console.h"
#include "file_system.h"

// Converts the open question file into the open, empty database file: the
// first pass measures every line, then the header and the record list go
// out, and a second pass over the question file, opened again from
// `input_path`, writes the records. Every way it ends prints one message;
// both files are closed when it returns.
void run_conversion(FileSystem& files, Console& console, const char* input_path,
                    const char* output_path, FileHandle question_file,
                    FileHandle database_file);

#endif
