#include "os/os.h"

// The program starts here on a POSIX system, which hands the arguments
// over as the bytes they are.
int main(int argc, char** argv) {
  prepare_standard_streams();
  return run_program(argc, argv);
}
