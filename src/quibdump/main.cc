#include "dump/dump.h"
#include "dump/own_console.h"
#include "os/os.h"

int run_program(int argc, PathChar** argv) { return run_on_its_console(argc, argv, run_quibdump); }
