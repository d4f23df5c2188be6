#ifndef QUIBMAKE_ANKI_COLLECTION_ENTRY_H
#define QUIBMAKE_ANKI_COLLECTION_ENTRY_H

#include <string>

#include "anki/package.h"

// The package's collection as SQLite's file, taken out of its zip archive
// in memory: the newest of the names that Anki writes, never the stub
// collection.anki2 of a newer package, decompressed where it is
// collection.anki21b.
struct CollectionEntry {
  PackageRefusal refusal = PackageRefusal::none;
  std::string detail;
  std::string name;
  std::string bytes;
};

CollectionEntry read_collection_entry(PackageBytes& package);

#endif
