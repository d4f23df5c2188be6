#ifndef QUIBMAKE_WEB_PREVIEW_H
#define QUIBMAKE_WEB_PREVIEW_H

#include <string>
#include <vector>

// Reads `database` back with the database reader and gives what the
// handheld shows of it, as UTF-8: the name without the line feed that ends
// it, and every record's text. False when it is no database.
bool preview_database(const std::string& database, std::string& name,
                      std::vector<std::string>& records);

#endif
