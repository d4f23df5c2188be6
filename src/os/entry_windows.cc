#include "os/os.h"

// The command line reaches wmain as Windows split it: "*.txt" is one path,
// as on any Windows console program that expands no wildcards of its own.
extern "C" {
int _dowildcard = 0;
}

// The program starts here on Windows, which hands the arguments over in
// UTF-16 (the programs link with -municode), so that any name a user can
// type reaches the program whole.
int wmain(int argc, wchar_t** argv) {
  prepare_standard_streams();
  return run_program(argc, argv);
}
