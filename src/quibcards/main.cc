#include "os/os.h"
#include "quibcards/quibcards.h"
#include "tools/system_stream.h"

int run_program(int argc, PathChar** argv) {
  SystemStream standard_output(StandardStream::output);
  SystemStream standard_error(StandardStream::error);
  return run_quibcards(argc, argv, system_files(), standard_output, standard_error);
}
