#ifndef QUIBMAKE_PDB_WRITER_H
#define QUIBMAKE_PDB_WRITER_H

#include <cstddef>

#include "file_system.h"
#include "limits.h"
#include "pdb/layout.h"

// Each writes its part of the database, every number most significant byte
// first whatever the host, and is false when a write failed.

bool write_database_header(FileSystem& files, FileHandle database_file,
                           const DatabaseHeader& header);

// The entries and then the two gap bytes.
bool write_record_list(FileSystem& files, FileHandle database_file,
                       const RecordEntry* entries, int count);

// The record prefix, the text (at most MAX_TEXT_LENGTH bytes) and a zero
// byte.
bool write_record(FileSystem& files, FileHandle database_file,
                  const unsigned char* text, std::size_t length);

#endif
