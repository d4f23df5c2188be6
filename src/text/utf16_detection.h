#ifndef QUIBMAKE_TEXT_UTF16_DETECTION_H
#define QUIBMAKE_TEXT_UTF16_DETECTION_H

#include <string_view>

// Whether bytes without a byte order mark look like UTF-16, and in which
// order: the page opens such a file as UTF-16, and quibcards reads such a
// deck so, by this one rule.
enum class Utf16Order { none, little_endian, big_endian };

// Text of Latin letters in UTF-16 has a zero byte in every character's high
// half: more than half of the places of one parity hold zero bytes, and
// fewer than one in ten of the other, among the first 64 KiB.
Utf16Order utf16_without_mark(std::string_view bytes);

#endif
