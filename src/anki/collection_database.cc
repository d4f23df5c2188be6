#include "anki/collection_database.h"

#include <sqlite3.h>

namespace {

// A file's header names its journal: 1 for a rollback journal, 2 for
// write-ahead logging, which a database in memory cannot read. A
// collection copied while Anki had it open says 2, with its log folded
// in; read as a rollback journal's, its pages read the same.
constexpr std::size_t WRITE_VERSION = 18;
constexpr std::size_t READ_VERSION = 19;
constexpr char WAL_VERSION = 2;
constexpr char LEGACY_VERSION = 1;

}  // namespace

CollectionDatabase::CollectionDatabase(std::string& bytes) {
  if (sqlite3_open_v2(":memory:", &database_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
  sqlite3_db_config(database_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(database_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(database_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(database_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  if (bytes.size() > READ_VERSION) {
    for (std::size_t at : {WRITE_VERSION, READ_VERSION})
      if (bytes[at] == WAL_VERSION) bytes[at] = LEGACY_VERSION;
  }
  sqlite3_deserialize(database_, "main", reinterpret_cast<unsigned char*>(&bytes[0]),
                      static_cast<sqlite3_int64>(bytes.size()),
                      static_cast<sqlite3_int64>(bytes.size()), SQLITE_DESERIALIZE_READONLY);
  // Each page's cells checked as the page is read, as SQLite advises for a
  // file that may be broken: a broken cell refuses it, where unchecked it
  // let a query read past its page, giving each run another answer.
  sqlite3_exec(database_, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
}

CollectionDatabase::~CollectionDatabase() { sqlite3_close(database_); }

bool CollectionDatabase::opened(std::string& reason) {
  if (database_ == nullptr) {
    reason = "out of memory";
    return false;
  }
  // SQLite reads the header at the first query.
  Query schema(*this, "SELECT count(*) FROM sqlite_schema");
  if (schema.step()) return true;
  reason = failure();
  return false;
}

bool CollectionDatabase::has_table(const char* table) {
  Query query(*this, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
  return query.bind_text(1, table) && query.step();
}

std::string CollectionDatabase::failure() const { return sqlite3_errmsg(database_); }

Query::Query(CollectionDatabase& database, const char* sql) {
  if (sqlite3_prepare_v2(database.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK)
    failed_ = true;
}

Query::~Query() { sqlite3_finalize(statement_); }

bool Query::bind_text(int parameter, const char* text) {
  if (failed_ || sqlite3_bind_text(statement_, parameter, text, -1, SQLITE_TRANSIENT) != SQLITE_OK)
    failed_ = true;
  return !failed_;
}

bool Query::step() {
  if (failed_) return false;
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) failed_ = true;
  return false;
}

std::int64_t Query::integer(int column) { return sqlite3_column_int64(statement_, column); }

std::string_view Query::bytes(int column) {
  const void* data = sqlite3_column_blob(statement_, column);
  int size = sqlite3_column_bytes(statement_, column);
  if (data == nullptr) return {};
  return std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
