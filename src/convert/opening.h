#ifndef QUIBMAKE_CONVERT_OPENING_H
#define QUIBMAKE_CONVERT_OPENING_H

#include "convert/outcome.h"
#include "io/console.h"
#include "io/file_system.h"

// Opens the question file at `input_path` and makes ready the replacement
// of the database beside it, then converts the one into the other. Every
// ending but a conversion prints its message last; the outcome says the
// same to the caller.
ConversionOutcome convert_question_file(PathView input_path, FileSystem& files,
                                        Console& console);

#endif
