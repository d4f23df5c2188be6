#include "tools/tool_messages.h"

#include <cassert>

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

std::string mebibytes(std::size_t bytes) {
  constexpr std::size_t MEBIBYTE = 1024 * 1024;
  assert(bytes % MEBIBYTE == 0);
  return std::to_string(bytes / MEBIBYTE) + " MiB";
}
