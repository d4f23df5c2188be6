#ifndef QUIBMAKE_APP_OPENING_H
#define QUIBMAKE_APP_OPENING_H

#include "console.h"
#include "file_system.h"

// Opens the question file named by the first argument after the program's
// name and creates the database file beside it, then converts the one into
// the other. Every failure prints its message and returns.
void convert_question_file(int argc, char** argv, FileSystem& files,
                           Console& console);

#endif
