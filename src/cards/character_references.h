#ifndef QUIBMAKE_CARDS_CHARACTER_REFERENCES_H
#define QUIBMAKE_CARDS_CHARACTER_REFERENCES_H

#include <cstddef>
#include <string>

// An HTML character reference at the start of `text` ("&eacute;", "&#233;",
// "&#xE9;"): its length with the semicolon, 0 where there is none, and in
// `character` what it stands for. Numeric ones of any character, named
// ones of every character in the handheld's set. A number past Unicode, of
// a surrogate or 0 stands for U+FFFD, and 128 to 159 for the characters
// that Windows-1252 gives those bytes, as browsers read them.
std::size_t character_reference(std::u32string_view text, char32_t& character);

#endif
