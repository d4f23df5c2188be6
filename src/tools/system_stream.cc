#include "tools/system_stream.h"

#include "display/display.h"
#include "display/shown_text.h"
#include "os/platform/platform.h"

bool SystemStream::write_text(std::string_view text) {
  return ::write_text(stream_, text.data(), text.size());
}

namespace {

// The question file's lines as a terminal takes them, each ended by a line
// feed, which the platform ends as it ends every line of text: a carriage
// return of the system's line end would show as a control character.
std::string terminal_lines(std::string_view bytes) {
  constexpr std::string_view line_end = QUESTION_FILE_LINE_END;
  std::string lines;
  lines.reserve(bytes.size());
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find(line_end, start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.append(bytes.substr(start, end - start));
    if (end < bytes.size()) lines += '\n';
    start = end + line_end.size();
  }
  return lines;
}

}  // namespace

bool SystemStream::write_question_file(std::string_view bytes) {
  if (!is_terminal(stream_)) return write_bytes(stream_, bytes.data(), bytes.size());
  std::string lines = terminal_lines(bytes);
  std::string shown = shown_name(reinterpret_cast<const unsigned char*>(lines.data()),
                                 lines.size(), locale_charset());
  return ::write_text(stream_, shown.data(), shown.size());
}

bool SystemStream::write_deck(std::string_view utf8) {
  if (!is_terminal(stream_)) return write_bytes(stream_, utf8.data(), utf8.size());
  std::string shown = terminal_text(reinterpret_cast<const unsigned char*>(utf8.data()),
                                    utf8.size(), true, locale_charset());
  return ::write_text(stream_, shown.data(), shown.size());
}

std::string SystemStream::failure_reason() const { return stream_failure_reason(stream_); }
