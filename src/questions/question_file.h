#ifndef QUIBMAKE_QUESTIONS_QUESTION_FILE_H
#define QUIBMAKE_QUESTIONS_QUESTION_FILE_H

#include <string_view>

#include "file_system.h"

constexpr std::string_view COULD_NOT_OPEN_INPUT = "Could not open input file\n";

// Opens the question file for one pass. A directory is no question file,
// although some systems open one for reading without complaint.
FileHandle open_question_file(FileSystem& files, const char* path);

#endif
