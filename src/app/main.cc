#include "app/opening.h"
#include "app/platform.h"
#include "app/texts.h"

#ifdef _WIN32
// The argument is the user's path as typed: the C runtime expands no
// wildcards in it.
extern "C" {
int _dowildcard = 0;
}
#endif

namespace {

// The program's whole state: the files and the console it prints to.
OsFileSystem files;
StandardOutput console;

}  // namespace

int main(int argc, char** argv) {
  prepare_standard_streams();
  print(console, BANNER);
  print(console, VERSION_LINE);
  print(console, FORMAT_NOTE);
  print(console, USAGE_TEXT);
  if (argc == 2)
    convert_question_file(argc, argv, files, console);
  else
    print(console, USAGE_TEXT);
  console.flush();
  wait_for_key();
  return 0;
}
