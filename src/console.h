#ifndef QUIBMAKE_CONSOLE_H
#define QUIBMAKE_CONSOLE_H

#include <cstddef>
#include <string_view>

// Where the program's texts go: standard output in the program, a string in
// the tests.
struct Console {
  virtual ~Console() = default;
  virtual void write(const char* text, std::size_t size) = 0;
};

inline void print(Console& console, std::string_view text) {
  console.write(text.data(), text.size());
}

// The number in decimal, as printf's %i writes it, and `after` it, in one
// write: a progress line is one print.
void print_number(Console& console, int number, std::string_view after = {});

#endif
