#ifndef QUIBMAKE_TEXT_COMPOSITION_H
#define QUIBMAKE_TEXT_COMPOSITION_H

// The handheld's precomposed letter for a letter followed by a combining
// mark (e followed by U+0301 is U+00E9), or NO_COMPOSED_LETTER where the
// handheld's set holds none. A deck from a Mac or a web form often writes
// accented letters so.
constexpr char32_t NO_COMPOSED_LETTER = 0;
char32_t composed_letter(char32_t letter, char32_t mark);

#endif
