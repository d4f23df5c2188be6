#ifndef QUIBMAKE_QUIBCARDS_QUIBCARDS_H
#define QUIBMAKE_QUIBCARDS_QUIBCARDS_H

#include "io/file_system.h"
#include "tools/output_stream.h"

// Runs quibcards on its command line, argv[0] being the program, and gives
// back its exit status: 0 when it wrote a question file, 1 otherwise. The
// deck's problems and its summary go to `standard_error`, each at its line
// of the deck; a deck with a character outside the handheld's set writes
// nothing.
int run_quibcards(int argc, const PathChar* const* argv, FileSystem& files,
                  OutputStream& standard_output, OutputStream& standard_error);

#endif
