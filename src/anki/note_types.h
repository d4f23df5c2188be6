#ifndef QUIBMAKE_ANKI_NOTE_TYPES_H
#define QUIBMAKE_ANKI_NOTE_TYPES_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "anki/collection_database.h"
#include "anki/package.h"

struct CardTemplate {
  std::string name;
  std::string question;
  std::string answer;
};

// A note type as its cards need it: its fields' names and its templates,
// each in the order of its `ord`.
struct NoteType {
  std::string name;
  bool cloze = false;
  std::vector<std::string> fields;
  std::vector<CardTemplate> templates;
};

// What the collection says of its notes' types and its decks, by id; the
// decks by their full names, "::" between a deck and its subdeck.
struct CollectionTypes {
  PackageRefusal refusal = PackageRefusal::none;
  std::string detail;
  std::map<std::int64_t, NoteType> note_types;
  std::map<std::int64_t, std::string> decks;
};

// Reads them from either schema: a newer collection's tables notetypes,
// fields, templates and decks, whose configurations are protobuf, or an
// older one's JSON in the col table. other_schema where neither is there
// or what is there does not read.
CollectionTypes read_collection_types(CollectionDatabase& database);

#endif
