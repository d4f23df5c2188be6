#include <string>

#include "convert/opening.h"
#include "convert/texts.h"
#include "display/shown_text.h"
#include "os/os.h"
#include "os/platform/platform.h"
#include "quibmake/files_showing_output.h"
#include "quibmake/standard_output.h"

namespace {

// The bytes went to the database as they stand; what the handheld will
// show of them is said on standard error, so that standard output stays
// the same for every file.
void warn_of_utf8(PathView question_file, int line) {
  std::string path = is_terminal(StandardStream::error)
                         ? shown_path(question_file, locale_charset())
                         : path_text(question_file);
  std::string text(UTF8_WARNING);
  text += path;
  text += UTF8_WARNING_LINE;
  text += std::to_string(line);
  text += UTF8_WARNING_ADVICE;
  text += path;
  text += UTF8_WARNING_END;
  write_text(StandardStream::error, text.data(), text.size());
}

}  // namespace

int run_program(int argc, PathChar** argv) {
  // The program's whole state: the console it prints to and the files,
  // each read of which first shows on a terminal what was printed.
  static StandardOutput console;
  static FilesShowingOutput files(system_files(), console);

  print(console, BANNER);
  print(console, VERSION_LINE);
  print(console, FORMAT_NOTE);
  print(console, USAGE_TEXT);
  if (argc == 2) {
    ConversionOutcome outcome = convert_question_file(argv[1], files, console);
    if (QUESTION_FILES_MAY_BE_UTF8 && outcome.utf8_line > 0) {
      // After what standard output holds, where both reach one screen.
      console.show_before_waiting();
      warn_of_utf8(argv[1], outcome.utf8_line);
    }
  } else {
    print(console, USAGE_TEXT);
  }
  wait_for_key();
  return 0;
}
