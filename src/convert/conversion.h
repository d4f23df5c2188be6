#ifndef QUIBMAKE_CONVERT_CONVERSION_H
#define QUIBMAKE_CONVERT_CONVERSION_H

#include "convert/outcome.h"
#include "io/console.h"
#include "io/file_system.h"
#include "io/reading_file.h"
#include "io/replacement.h"

// Converts the open question file into the database's replacement, made
// for `output_path`: the first pass measures every
// line, then the header and the record list go out, and a second pass over
// the question file, opened again from `input_path`, writes the records.
// Only a whole database takes the place of the old one; on every other
// ending the replacement's owner leaves the old one as it was. It prints
// the echo, the progress lines and the number of questions, but not the
// message of its ending, and leaves no file open.
ConversionOutcome run_conversion(FileSystem& files, Console& console,
                                 PathView input_path, Path output_path,
                                 ReadingFile& question_file, Replacement& replacement);

#endif
