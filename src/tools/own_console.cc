#include "tools/own_console.h"

#include <optional>
#include <string>
#include <vector>

#include "convert/output_path.h"
#include "display/shown_text.h"
#include "tools/system_stream.h"
#include "io/path_name.h"
#include "os/os.h"

namespace {

// The numbers that a taken name tries, " (2)" to " (1000)".
constexpr int LAST_NUMBER = 1000;

void append_ascii(Path& path, const std::string& text) {
  for (char character : text) path += static_cast<PathChar>(character);
}

// The question file beside `input`: its name cut at the first dot as
// quibmake cuts it, then ".txt", or, where that name is taken, " (2).txt",
// " (3).txt" and on, as Explorer numbers a copy. Nothing where every name
// is taken.
std::optional<Path> free_question_file_path(PathView input) {
  for (int number = 1; number <= LAST_NUMBER; ++number) {
    Path path(cut_at_first_dot(input));
    if (number > 1) append_ascii(path, " (" + std::to_string(number) + ")");
    append_ascii(path, ".txt");
    if (path_is_free(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

int run_on_its_console(int argc, PathChar** argv, RunTool run) {
  // A closed standard output is no place for the question file: writing
  // it there fails, and says so.
  SystemStream standard_output(StandardStream::output);
  SystemStream standard_error(StandardStream::error);
  if (!console_is_own()) return run(argc, argv, system_files(), standard_output, standard_error);

  // Explorer hands over the file's full path; an option stays an option.
  std::optional<Path> output;
  if (argc == 2 && !PathView(argv[1]).empty() && argv[1][0] != '-')
    output = free_question_file_path(argv[1]);
  int status;
  if (output) {
    Path output_option;
    append_ascii(output_option, "-o");
    Path options_end;
    append_ascii(options_end, "--");
    std::vector<const PathChar*> arguments{argv[0], output_option.c_str(), output->c_str(),
                                           options_end.c_str(), argv[1]};
    status = run(static_cast<int>(arguments.size()), arguments.data(), system_files(),
                 standard_output, standard_error);
    // It was free before the run: a file there now is the question file.
    if (!path_is_free(*output))
      standard_output.write_text("Question file written: " +
                                 shown_path(*output, TerminalCharset::other) + "\n");
  } else {
    status = run(argc, argv, system_files(), standard_output, standard_error);
  }
  wait_for_key();
  return status;
}
