#ifndef QUIBMAKE_CONVERT_TEXTS_H
#define QUIBMAKE_CONVERT_TEXTS_H

#include <string_view>

// Every text the program prints, as it prints it.

// At the start of every run.
constexpr std::string_view BANNER = "Quibbo <- Text file conversion Utility\n";
constexpr std::string_view VERSION_LINE = "Version 1.0\n\n\n";
constexpr std::string_view FORMAT_NOTE =
    "The format of the text file must be one question per line,\n"
    "followed by an answer line,\n"
    "with no final return character on the last line\n\n";
constexpr std::string_view USAGE_TEXT =
    "Command Line Argument Usage:\n quibmake.exe <input_file>\n";

// Between the two paths and the name line of the echo.
constexpr std::string_view ECHO_SEPARATOR = " ";

// The end of the first pass, around the number of question and answer
// pairs.
constexpr std::string_view QUESTIONS_CONVERTED = "Questions converted: ";
constexpr std::string_view QUESTIONS_CONVERTED_END = "\n";

// Why a conversion stopped.
constexpr std::string_view COULD_NOT_OPEN_INPUT = "Could not open input file\n";
constexpr std::string_view WOULD_OVERWRITE_INPUT = "Output file would overwrite input file\n";
constexpr std::string_view COULD_NOT_OPEN_OUTPUT = "Could not open output file\n";
constexpr std::string_view NAME_INVALID = "Database name invalid\n";
// Around the record line's number, counted from 1.
constexpr std::string_view LINE_TOO_LONG = "Line data too long at record : ";
constexpr std::string_view LINE_TOO_LONG_END = " \n";
// Around MAX_RECORDS.
constexpr std::string_view TOO_MANY_RECORDS = "Too many records (at most ";
constexpr std::string_view TOO_MANY_RECORDS_END = ")\n";
constexpr std::string_view COULD_NOT_READ_INPUT = "Could not read input file\n";
constexpr std::string_view COULD_NOT_WRITE_OUTPUT = "Could not write output file\n";
constexpr std::string_view INPUT_CHANGED = "Input file changed during conversion\n";

// After the database's path in a line about its replacement
// (io/replacement_words.h), and after what it did not keep, before the
// system's reason.
constexpr std::string_view PATH_END = ": ";
constexpr std::string_view LINE_END = "\n";
// On standard error, after a first pass that found the texts to look like
// UTF-8: around the question file's path, the line's number and the path
// again.
constexpr std::string_view UTF8_WARNING = "quibmake: ";
constexpr std::string_view UTF8_WARNING_LINE = " looks like UTF-8 (line ";
constexpr std::string_view UTF8_WARNING_ADVICE =
    "): the handheld will show its accents wrongly; quibcards --quiz ";
constexpr std::string_view UTF8_WARNING_END = " or the web page converts it\n";

#endif
