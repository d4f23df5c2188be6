#ifndef QUIBMAKE_TEXT_CASE_FOLDING_H
#define QUIBMAKE_TEXT_CASE_FOLDING_H

// Unicode's simple case folding: the one character that `code` stands for
// wherever letter case is ignored (A and a, Ä and ä, Ω and ω, the Kelvin
// sign and k). A character without a case folds to itself.
char32_t folded_case(char32_t code);

#endif
