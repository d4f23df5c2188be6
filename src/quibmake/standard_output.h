#ifndef QUIBMAKE_QUIBMAKE_STANDARD_OUTPUT_H
#define QUIBMAKE_QUIBMAKE_STANDARD_OUTPUT_H

#include <cstddef>

#include "io/console.h"
#include "io/file_system.h"

// Standard output as quibmake prints to it. Texts are collected; the bytes
// of paths and names are shown on a terminal (a console on Windows) by the
// display rule, so that none of them steers the screen, and elsewhere go
// out as they stand. On a terminal what was collected is written out
// before anything that may wait: each read of a file (FilesShowingOutput)
// and the wait for a key; so the screen is never behind and yet takes one
// write for many texts. Elsewhere it goes out when the block fills and at
// the wait.
class StandardOutput final : public Console {
 public:
  StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void write(const char* text, std::size_t size) override;
  void write_path(PathView path) override;
  void write_name(const unsigned char* bytes, std::size_t size) override;

  // On a terminal, writes out what was collected; elsewhere nothing.
  void show_before_waiting();

 private:
  bool terminal_;
};

#endif
