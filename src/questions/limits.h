#ifndef QUIBMAKE_QUESTIONS_LIMITS_H
#define QUIBMAKE_QUESTIONS_LIMITS_H

#include <cstddef>

// What a question file and a database may hold. Each limit has this one
// name wherever it is used.

// The most bytes of one line of text: a longer one is cut here, and the
// rest of it read as the next line.
constexpr std::size_t MAX_LINE_BYTES = 3999;
// The longest name, its line feed included: the database's name field keeps
// a zero byte after it.
constexpr std::size_t MAX_NAME_LENGTH = 31;
// The most bytes a record line may hold before its line feed.
constexpr std::size_t MAX_LINE_DATA = 200;
// The longest text of one record: a last line with no line feed, or a line
// cut short by a zero byte, escapes the test above but not this one.
constexpr std::size_t MAX_TEXT_LENGTH = 499;
// The most record lines one database takes.
constexpr int MAX_RECORDS = 3000;

#endif
