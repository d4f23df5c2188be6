#ifndef QUIBMAKE_TEXT_HANDHELD_FORMS_H
#define QUIBMAKE_TEXT_HANDHELD_FORMS_H

#include <string>

// The obvious handheld form of a character outside the handheld's set, or
// nothing where it has none: U+2007 and U+202F become U+00A0,
// U+2009 and U+200A a blank, U+2010 to U+2012 and U+2212 '-', U+2032 and
// U+2033 ' and ", the ligatures fi and fl two letters, and full-width
// ASCII its ASCII. No letter is ever guessed.
std::u32string handheld_form(char32_t character);

// Every character that has a handheld form, each once.
std::u32string characters_with_handheld_form();

#endif
