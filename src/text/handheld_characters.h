#ifndef QUIBMAKE_TEXT_HANDHELD_CHARACTERS_H
#define QUIBMAKE_TEXT_HANDHELD_CHARACTERS_H

// The handheld's character set as one table, both ways: windows-1252 as
// browsers decode it. 0x80 to 0x9F are Windows-1252's characters, the five
// bytes it leaves undefined standing for the C1 controls of their own
// number (U+0081, U+008D, U+008F, U+0090, U+009D); 0xA0 to 0xFF are
// ISO-8859-1 and the bytes below 0x80 ASCII. So every byte has exactly one
// character and every character of the set exactly one byte: a text that
// is turned into bytes and back is the same text.

// The character of `byte`.
char16_t handheld_character(unsigned char byte);

// The byte of `character`, or NOT_HANDHELD when the set does not hold it.
constexpr int NOT_HANDHELD = -1;
int handheld_byte(char32_t character);

#endif
