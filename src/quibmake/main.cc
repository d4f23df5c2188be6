#include "convert/opening.h"
#include "convert/texts.h"
#include "os/os.h"
#include "quibmake/files_showing_output.h"
#include "quibmake/standard_output.h"

int run_program(int argc, PathChar** argv) {
  // The program's whole state: the console it prints to and the files,
  // each read of which first shows on a terminal what was printed.
  static StandardOutput console;
  static FilesShowingOutput files(system_files(), console);

  print(console, BANNER);
  print(console, VERSION_LINE);
  print(console, FORMAT_NOTE);
  print(console, USAGE_TEXT);
  if (argc == 2)
    convert_question_file(argv[1], files, console);
  else
    print(console, USAGE_TEXT);
  wait_for_key();
  return 0;
}
