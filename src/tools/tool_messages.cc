#include "tools/tool_messages.h"

#include "display/shown_text.h"

std::string tool_message(std::string_view program, std::string_view text) {
  std::string line(program);
  line += ": ";
  line += text;
  line += '\n';
  return line;
}

std::string tool_message(std::string_view program, PathView path, std::string_view text) {
  std::string line = shown_path(path, TerminalCharset::other);
  line += ": ";
  line += text;
  return tool_message(program, line);
}

std::string failed(std::string_view what, const std::string& reason) {
  std::string text(what);
  if (!reason.empty()) text += ": " + reason;
  return text;
}
