#ifndef QUIBMAKE_PDB_READER_H
#define QUIBMAKE_PDB_READER_H

#include <cstddef>
#include <cstdint>

#include "pdb/layout.h"

// Reads a Quibbo database back from its bytes in memory: the one that the
// writer beside it makes, and one that a handheld synced or another tool
// wrote. It does no I/O and prints nothing; every byte it looks at lies
// inside the bytes it was given, whatever the offsets in them say.

// The header attribute of a resource database, whose list holds resources
// rather than records.
constexpr std::uint16_t RESOURCE_DATABASE_ATTRIBUTE = 0x0001;

enum class DatabaseRefusal {
  none,
  too_short_for_header,
  wrong_type,
  wrong_creator,
  resource_database,
  // numRecords entries do not fit between the header and the end.
  record_list_outside_file,
  // About one record, named by refused_record:
  record_inside_record_list,  // its offset points into the header or the list
  record_outside_file,
  record_not_ascending,       // it does not start after the record before it
  record_too_short,           // less than its 16-byte head and a zero byte
  record_without_zero,        // no zero byte ends its text
};

// A database as read: the header's fields, and where its bytes are. The
// bytes are not copied; they must outlive it.
struct Database {
  DatabaseRefusal refusal = DatabaseRefusal::none;
  // The record a refusal is about, counted from 0.
  int refused_record = 0;
  DatabaseHeader header;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
};

// Attributes, dates, the modification number, the unique ID seed, the app
// info and sort info blocks and each record's attributes and unique ID may
// hold anything. The first record may start anywhere after the record
// list: right after it, after the two gap bytes, or after blocks between.
// A record runs to the start of the next one, the last to the end of the
// bytes.
Database read_database(const unsigned char* bytes, std::size_t size);

// What the first `available` bytes of a database tell, with the size of the
// whole file where it is known (else 0): the refusal that read_database
// would give the whole file, where they are enough to tell it (its header,
// and whether the record list fits the file), else none. A file that is no
// database is so refused before the rest of it is read.
Database read_database_start(const unsigned char* bytes, std::size_t available,
                             std::uint64_t size);

struct DatabaseText {
  const unsigned char* bytes = nullptr;
  std::size_t length = 0;
};

// Of an accepted database: the name field up to its first zero byte, all
// 32 bytes of it when it holds none.
DatabaseText database_name(const Database& database);

inline int record_count(const Database& database) {
  return database.header.num_records;
}

// Of an accepted database: record `index`'s text, from the end of its
// 16-byte head up to the first zero byte; what follows that zero inside
// the record is not text.
DatabaseText record_text(const Database& database, int index);

#endif
