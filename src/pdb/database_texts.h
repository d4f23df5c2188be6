#ifndef QUIBMAKE_PDB_DATABASE_TEXTS_H
#define QUIBMAKE_PDB_DATABASE_TEXTS_H

#include <string>

#include "pdb/question_text.h"
#include "pdb/reader.h"

// What the tools say of a database, in their messages: quibdump's, and the
// page's when it opens one.

// Why the database was refused, for message(path, ...).
std::string refusal_text(const Database& database);
// What could not be written, for message(path, ...).
std::string unwritable_text(const UnwritablePart& part);

#endif
