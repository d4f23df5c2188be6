#ifndef QUIBMAKE_DUMP_DUMP_H
#define QUIBMAKE_DUMP_DUMP_H

#include <cstddef>

#include "io/file_system.h"

// Standard output or standard error: a file of the system in the program,
// a string in the tests and the fuzzer.
struct OutputStream {
  virtual ~OutputStream() = default;
  // False when not every byte could be written.
  virtual bool write(const char* bytes, std::size_t size) = 0;
};

// Runs quibdump on its command line, argv[0] being the program, and gives
// back its exit status: 0 when the whole question file was written and
// turns back into the same database, 1 otherwise. Every message goes to
// `standard_error`; a refused database writes nothing anywhere else.
int run_quibdump(int argc, const PathChar* const* argv, FileSystem& files,
                 OutputStream& standard_output, OutputStream& standard_error);

#endif
