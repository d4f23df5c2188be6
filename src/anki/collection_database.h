#ifndef QUIBMAKE_ANKI_COLLECTION_DATABASE_H
#define QUIBMAKE_ANKI_COLLECTION_DATABASE_H

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A collection's SQLite file opened where it lies in memory, read only:
// nothing goes to disk. SQLite runs no view or trigger of the file's own
// (a package may be made to harm), and reads only what the queries ask.
class CollectionDatabase {
 public:
  // `bytes` stays where it is while the database is open; SQLite reads it
  // in place.
  explicit CollectionDatabase(std::string& bytes);
  ~CollectionDatabase();
  CollectionDatabase(const CollectionDatabase&) = delete;
  CollectionDatabase& operator=(const CollectionDatabase&) = delete;

  // False where SQLite cannot open it as a database, with its words.
  bool opened(std::string& reason);
  bool has_table(const char* table);
  // SQLite's words for the last failure.
  std::string failure() const;

  sqlite3* handle() { return database_; }

 private:
  sqlite3* database_ = nullptr;
};

// One query's rows, one at a time.
class Query {
 public:
  Query(CollectionDatabase& database, const char* sql);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // The next row; false at the end and where the query failed, as
  // failed() then tells.
  bool step();
  // Gives parameter ?N its text; false where the query failed.
  bool bind_text(int parameter, const char* text);
  bool failed() const { return failed_; }
  std::int64_t integer(int column);
  // A text or a blob, as its bytes.
  std::string_view bytes(int column);

 private:
  sqlite3_stmt* statement_ = nullptr;
  bool failed_ = false;
};

#endif
