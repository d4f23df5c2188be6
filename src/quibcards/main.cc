#include "os/os.h"
#include "quibcards/quibcards.h"
#include "tools/own_console.h"

int run_program(int argc, PathChar** argv) {
  return run_on_its_console(argc, argv, run_quibcards);
}
