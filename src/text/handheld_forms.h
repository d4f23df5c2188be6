#ifndef QUIBMAKE_TEXT_HANDHELD_FORMS_H
#define QUIBMAKE_TEXT_HANDHELD_FORMS_H

#include <string>

// The obvious handheld form of a character outside the handheld's set, or
// nothing where it has none: U+2007 and U+202F become U+00A0, U+2009 and
// U+200A a blank, U+2010 to U+2012 and U+2212 '-', U+2032 and U+2033 '
// and ", the ligatures fi and fl two letters, full-width ASCII its ASCII,
// the arrows and relations that one types as -> <- <-> => <= >= !=. A
// Latin letter loses the marks the set cannot show: the longest start of
// its decomposition (NFD) that the set holds, composed (c for c with
// caron, u with diaeresis for u with diaeresis and acute), and the few
// that Unicode does not decompose their plain letters (L for L with
// stroke, i for dotless i). Cyrillic, Greek, CJK and any other script has
// none.
std::u32string handheld_form(char32_t character);

// Every character that has a handheld form, each once.
std::u32string characters_with_handheld_form();

#endif
