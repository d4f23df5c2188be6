#include "os/os.h"
#include "quibdump/quibdump.h"
#include "tools/system_stream.h"

int run_program(int argc, PathChar** argv) {
  // A closed standard output is no place for the question file: writing
  // it there fails, and says so.
  SystemStream standard_output(StandardStream::output);
  SystemStream standard_error(StandardStream::error);
  return run_quibdump(argc, argv, system_files(), standard_output, standard_error);
}
