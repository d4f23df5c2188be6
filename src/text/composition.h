#ifndef QUIBMAKE_TEXT_COMPOSITION_H
#define QUIBMAKE_TEXT_COMPOSITION_H

#include <string>

// The handheld's precomposed letter for a letter followed by a combining
// mark (e followed by U+0301 is U+00E9), or NO_COMPOSED_LETTER where the
// handheld's set holds none. A deck from a Mac or a web form often writes
// accented letters so.
constexpr char32_t NO_COMPOSED_LETTER = 0;
char32_t composed_letter(char32_t letter, char32_t mark);

// Appends `code` to `characters` as Unicode's composed form (NFC) has it
// wherever that form is the handheld's: a letter and its mark become the
// one letter, and a character that the composed form always writes
// otherwise (the Kelvin sign as K, U+0958 as U+0915 U+093C) is written so.
// Beyond that (a letter with two marks, an ideograph of compatibility, a
// mark out of its canonical order), the characters stay as they are: they
// are none of the handheld's either way.
void append_composed(std::u32string& characters, char32_t code);

#endif
