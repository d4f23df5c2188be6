#ifndef QUIBMAKE_WEB_PAGE_CONSOLE_H
#define QUIBMAKE_WEB_PAGE_CONSOLE_H

#include <string>

#include "io/console.h"

// The page's console: everything printed, as UTF-8 for the page to show.
// A path is the browser's file name, already UTF-8, with its control
// characters shown as '?' so that it cannot break the lines of the texts;
// the name line is shown in the handheld's characters.
struct PageConsole final : Console {
  std::string text;

  void write(const char* bytes, std::size_t size) override;
  void write_path(PathView path) override;
  void write_name(const unsigned char* bytes, std::size_t size) override;
};

#endif
