#include "quibdump/messages.h"

#include "tools/tool_messages.h"

std::string message(std::string_view text) { return tool_message("quibdump", text); }

std::string message(PathView path, std::string_view text) {
  return tool_message("quibdump", path, text);
}
