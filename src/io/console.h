#ifndef QUIBMAKE_IO_CONSOLE_H
#define QUIBMAKE_IO_CONSOLE_H

#include <cstddef>
#include <string_view>

#include "io/file_system.h"

// Where the program's texts go: standard output in the program, a string in
// the tests and the page. Each kind of text has its own call, so that the
// console decides how the bytes of a path or a name are shown on its screen.
struct Console {
  virtual ~Console() = default;
  // The program's own texts and numbers, all ASCII, printed as they stand.
  virtual void write(const char* text, std::size_t size) = 0;
  // A path as the user gave it.
  virtual void write_path(PathView path) = 0;
  // The name line's bytes, as the question file holds them.
  virtual void write_name(const unsigned char* bytes, std::size_t size) = 0;
};

inline void print(Console& console, std::string_view text) {
  console.write(text.data(), text.size());
}

// The number in decimal, as printf's %i writes it, and `after` it (at most
// 8 bytes), in one write.
void print_number(Console& console, int number, std::string_view after = {});

#endif
