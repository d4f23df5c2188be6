#ifndef QUIBMAKE_TEXT_UTF8_H
#define QUIBMAKE_TEXT_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

// The number of bytes of the well-formed UTF-8 character that starts at
// `bytes[at]`, 1 to 4, with its code in `code`; 0 where none starts there:
// a lone continuation byte, a sequence cut short, an overlong form, a
// surrogate or a code past U+10FFFF.
std::size_t utf8_character(const unsigned char* bytes, std::size_t size, std::size_t at,
                           char32_t& code);

// The UTF-8 of one character, added to `utf8`.
void append_utf8(std::string& utf8, char32_t code);

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

// UTF-8 of characters.
std::string utf8_from_utf32(std::u32string_view text);

#endif
