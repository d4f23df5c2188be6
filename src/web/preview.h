#ifndef QUIBMAKE_WEB_PREVIEW_H
#define QUIBMAKE_WEB_PREVIEW_H

#include <cstddef>
#include <string>

#include "pdb/reader.h"

// What the handheld shows of a database's texts, as UTF-8 for the page: one
// byte at a time through a table of 256 entries made once from the display
// rule, since a quiz's preview is all of its bytes.
void append_shown(std::string& shown, const unsigned char* bytes, std::size_t length);

// The database's name without the line feed that ends it, as shown.
std::string shown_name(const Database& database);
// Record `index`'s text, as shown.
std::string shown_record(const Database& database, int index);

#endif
