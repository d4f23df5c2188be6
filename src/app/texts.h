/*
 * Fixed texts that main prints, in the order they stand here, before it looks at the arguments.
 */
#ifndef QUIBMAKE_APP_TEXTS_H
#define QUIBMAKE_APP_TEXTS_H

#include <string_view>

// The texts printed at the start of every run.
constexpr std::string_view BANNER = "Quibbo <- Text file conversion Utility\n";
constexpr std::string_view VERSION_LINE = "Version 1.0\n\n\n";
constexpr std::string_view FORMAT_NOTE =
    "The format of the text file must be one question per line,\n"
    "followed by an answer line,\n"
    "with no final return character on the last line\n\n";
// Printed a second time when the program does not get exactly one argument.
constexpr std::string_view USAGE_TEXT =
    "Command Line Argument Usage:\n quibmake.exe <input_file>\n";

#endif
