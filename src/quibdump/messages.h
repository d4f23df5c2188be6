#ifndef QUIBMAKE_QUIBDUMP_MESSAGES_H
#define QUIBMAKE_QUIBDUMP_MESSAGES_H

#include <string>
#include <string_view>

#include "display/shown_text.h"
#include "io/file_system.h"
#include "version.h"

// Every text that quibdump prints.

constexpr std::string_view HELP_TEXT =
    "Usage: quibdump [--cards] [-o FILE] DATABASE\n"
    "Writes the question file that quibmake turns into DATABASE, a Quibbo\n"
    "database (.pdb), to standard output or to FILE.\n"
    "\n"
    "  --cards    write the quiz as flashcards instead: question, tab, answer\n"
    "  -o FILE    write to FILE, which is replaced only by a whole question file\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Exit status: 0 when every record was written, 1 when a record could not\n"
    "be written as it stands or nothing was written.\n";
constexpr std::string_view VERSION_TEXT = "quibdump " QUIBMAKE_VERSION "\n";
constexpr std::string_view USAGE_LINE = "Usage: quibdump [--cards] [-o FILE] DATABASE\n";

// "quibdump: " and what follows, with a line feed: each message is one line.
std::string message(std::string_view text);
// "quibdump: PATH: " and what follows.
std::string message(PathView path, std::string_view text);

#endif
