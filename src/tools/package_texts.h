#ifndef QUIBMAKE_TOOLS_PACKAGE_TEXTS_H
#define QUIBMAKE_TOOLS_PACKAGE_TEXTS_H

#include <string>

#include "anki/package.h"

// What quibcards says of an Anki package, in its messages and in the
// page's when it opens one.

// Why the package was refused, for tool_message(program, path, ...); ""
// where it was read.
std::string package_refusal_text(const PackageRead& read);

// A card whose template names a field its note type lacks.
std::string card_problem_text(const PackageCardProblem& problem);

#endif
