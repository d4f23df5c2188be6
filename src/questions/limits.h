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

// The most bytes of a record line's text. A line ended by a line feed holds
// MAX_LINE_DATA; a last line without one, or a line cut short by a zero
// byte before its line feed, escapes that test, but its text must still
// fit a record.
constexpr std::size_t record_text_limit(bool ended_by_line_feed) {
  return ended_by_line_feed ? MAX_LINE_DATA : MAX_TEXT_LENGTH;
}

// The most bytes of the name line before its line feed, or of a name
// without one: the line feed, where there is one, is stored with the name
// and counts in MAX_NAME_LENGTH.
constexpr std::size_t name_limit(bool ended_by_line_feed) {
  return ended_by_line_feed ? MAX_NAME_LENGTH - 1 : MAX_NAME_LENGTH;
}

#endif
