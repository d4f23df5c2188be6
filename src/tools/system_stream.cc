#include "tools/system_stream.h"

#include "display/display.h"
#include "display/shown_text.h"

bool SystemStream::write_text(std::string_view text) {
  return ::write_text(stream_, text.data(), text.size());
}

bool SystemStream::write_question_file(std::string_view bytes) {
  if (!is_terminal(stream_)) return write_bytes(stream_, bytes.data(), bytes.size());
  std::string shown = shown_name(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size(), locale_charset());
  return ::write_text(stream_, shown.data(), shown.size());
}

bool SystemStream::write_deck(std::string_view utf8) {
  if (!is_terminal(stream_)) return write_bytes(stream_, utf8.data(), utf8.size());
  std::string shown = terminal_text(reinterpret_cast<const unsigned char*>(utf8.data()),
                                    utf8.size(), true, locale_charset());
  return ::write_text(stream_, shown.data(), shown.size());
}

std::string SystemStream::failure_reason() const { return stream_failure_reason(stream_); }
