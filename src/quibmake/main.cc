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
  // The program's whole state: the files and the console it prints to.
  static OsFileSystem files;
  static StandardOutput console;

  print(console, BANNER);
  print(console, VERSION_LINE);
  print(console, FORMAT_NOTE);
  print(console, USAGE_TEXT);
  if (argc == 2)
    convert_question_file(argv[1], files, console);
  else
    print(console, USAGE_TEXT);
  console.flush();
  wait_for_key();
  return 0;
}
