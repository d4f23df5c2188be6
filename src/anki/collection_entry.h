#ifndef QUIBMAKE_ANKI_COLLECTION_ENTRY_H
#define QUIBMAKE_ANKI_COLLECTION_ENTRY_H

#include <string>
#include <utility>

#include "anki/package.h"

// The package's collection as SQLite's file, taken out of its zip archive
// in memory: the newest of the names that Anki writes, never the stub
// collection.anki2 of a newer package, decompressed where it is
// collection.anki21b.
struct CollectionEntry {
  PackageRefusal refusal = PackageRefusal::none;
  std::string detail;
  std::string collection;
  std::string bytes;
};

// A refusal, as CollectionEntry or PackageRead say it.
template <typename Read>
Read refused(PackageRefusal refusal, std::string detail, std::string collection = {}) {
  Read read;
  read.refusal = refusal;
  read.detail = std::move(detail);
  read.collection = std::move(collection);
  return read;
}

CollectionEntry read_collection_entry(PackageBytes& package);

#endif
