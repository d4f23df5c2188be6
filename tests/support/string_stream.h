#ifndef QUIBMAKE_TESTS_SUPPORT_STRING_STREAM_H
#define QUIBMAKE_TESTS_SUPPORT_STRING_STREAM_H

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/output_stream.h"

// quibdump's standard output or standard error, kept in memory.
struct StringStream final : OutputStream {
  std::string text;
  bool write_text(std::string_view more) override {
    text += more;
    return true;
  }
  bool write_question_file(std::string_view bytes) override { return write_text(bytes); }
  bool write_deck(std::string_view utf8) override { return write_text(utf8); }
  std::string failure_reason() const override { return {}; }
};

#endif
