#include "tools/tool_run.h"

#include <cassert>

#include "tools/tool_messages.h"

int answer_command_line(ToolCommand command, std::string_view problem, const ToolTexts& texts,
                        OutputStream& standard_output, OutputStream& standard_error) {
  assert(command != ToolCommand::run);
  if (command == ToolCommand::wrong_usage) {
    standard_error.write_text(tool_message(texts.program, problem));
    standard_error.write_text(texts.usage);
    return TOOL_FAILURE;
  }
  if (standard_output.write_text(command == ToolCommand::help ? texts.help : texts.version))
    return TOOL_SUCCESS;
  standard_error.write_text(cannot_write_standard_output(texts.program, standard_output));
  return TOOL_FAILURE;
}

std::string cannot_write_standard_output(std::string_view program,
                                         const OutputStream& standard_output) {
  return tool_message(program,
                      failed("standard output cannot be written", standard_output.failure_reason()));
}
