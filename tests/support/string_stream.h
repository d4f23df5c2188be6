#ifndef QUIBMAKE_TESTS_SUPPORT_STRING_STREAM_H
#define QUIBMAKE_TESTS_SUPPORT_STRING_STREAM_H

#include <cstddef>
#include <string>

#include "dump/dump.h"

// quibdump's standard output or standard error, kept in memory.
struct StringStream final : OutputStream {
  std::string text;
  bool write(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
    return true;
  }
};

#endif
