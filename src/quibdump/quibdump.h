#ifndef QUIBMAKE_QUIBDUMP_QUIBDUMP_H
#define QUIBMAKE_QUIBDUMP_QUIBDUMP_H

#include "io/file_system.h"
#include "tools/output_stream.h"

// Runs quibdump on its command line, argv[0] being the program, and gives
// back its exit status: 0 when the whole question file was written and
// turns back into the same database, 1 otherwise. Every message goes to
// `standard_error` and names the system's reason for a failure of the
// system; a refused database writes nothing anywhere else.
int run_quibdump(int argc, const PathChar* const* argv, FileSystem& files,
                 OutputStream& standard_output, OutputStream& standard_error);

#endif
