#ifndef QUIBMAKE_CARDS_SEPARATORS_H
#define QUIBMAKE_CARDS_SEPARATORS_H

#include <string>
#include <string_view>

// A separator as a user types it, between question and answer or between
// cards: the words "tab" and "newline" (any case) and the escapes \t and
// \n stand for a tab and a line feed ("\n\n" is a blank line); anything
// else stands as it is (" - ", ";"). The typed text is UTF-8.
std::u32string separator_of_typed(std::string_view typed);

// What separator_of_typed gives back `separator` from: "tab", "newline",
// or the characters, a tab or a line feed among others as \t and \n.
std::string typed_of_separator(const std::u32string& separator);

// The separator that Anki's "#separator:" line names: tab, comma,
// semicolon, pipe, space or colon in any case, or a single character.
// Empty where it names none of them.
std::u32string separator_of_header(const std::u32string& value);

#endif
