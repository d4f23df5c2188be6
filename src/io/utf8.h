#ifndef QUIBMAKE_IO_UTF8_H
#define QUIBMAKE_IO_UTF8_H

#include <cstddef>

// The number of bytes of the well-formed UTF-8 character that starts at
// `bytes[at]`, 1 to 4, with its code in `code`; 0 where none starts there:
// a lone continuation byte, a sequence cut short, an overlong form, a
// surrogate or a code past U+10FFFF.
std::size_t utf8_character(const unsigned char* bytes, std::size_t size, std::size_t at,
                           char32_t& code);

#endif
