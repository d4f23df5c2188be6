#ifndef QUIBMAKE_TOOLS_TOOL_RUN_H
#define QUIBMAKE_TOOLS_TOOL_RUN_H

#include <string>
#include <string_view>

#include "io/file_system.h"
#include "tools/options.h"
#include "tools/output_stream.h"

// What quibdump's and quibcards's runs share: their exit statuses, and
// what they answer to a command line that asks for no run.

// A tool's run on its command line: run_quibdump, run_quibcards.
using RunTool = int (*)(int argc, const PathChar* const* argv, FileSystem& files,
                        OutputStream& standard_output, OutputStream& standard_error);

constexpr int TOOL_SUCCESS = 0;
constexpr int TOOL_FAILURE = 1;

struct ToolTexts {
  std::string_view program;  // "quibdump", before each message
  std::string_view help;
  std::string_view version;
  std::string_view usage;    // the usage line after what is wrong
};

// The help or the version on standard output, or what is wrong and the
// usage line on standard error, for any command but run; the exit status.
int answer_command_line(ToolCommand command, std::string_view problem, const ToolTexts& texts,
                        OutputStream& standard_output, OutputStream& standard_error);

// The message that standard output could not be written, with the
// system's reason.
std::string cannot_write_standard_output(std::string_view program,
                                         const OutputStream& standard_output);

#endif
