#include "convert/opening.h"
#include "os/os.h"
#include "convert/texts.h"

// Windows hands its arguments over in UTF-16 to wmain, so that any name a
// user can type reaches the program whole.
#ifdef _WIN32
#define QUIBMAKE_MAIN wmain
#else
#define QUIBMAKE_MAIN main
#endif

int QUIBMAKE_MAIN(int argc, PathChar** argv) {
  prepare_standard_streams();
  // The program's whole state: the console it prints to and the files,
  // each read of which first shows on a terminal what was printed.
  static StandardOutput console;
  static OsFileSystem files(console);

  print(console, BANNER);
  print(console, VERSION_LINE);
  print(console, FORMAT_NOTE);
  print(console, USAGE_TEXT);
  if (argc == 2)
    convert_question_file(argv[1], files, console);
  else
    print(console, USAGE_TEXT);
  wait_for_key(console);
  return 0;
}
