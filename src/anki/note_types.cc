/*
 * Reads a collection's note types and decks from whichever of two schemas it has.
 * read_collection_types checks the tables and picks read_newer, for separate tables with protobuf
 * configurations, or read_older, for JSON in the col table. Both put note types and decks straight
 * into the result, but collect fields and templates in a Gathered by note type id, and
 * put_in_order sorts them into their types at the end. A failure is recorded in the result's
 * refusal, which a caller must look at first, as the maps may be filled in part.
 */
#include "anki/note_types.h"

#include <algorithm>
#include <utility>

#include "anki/protobuf_fields.h"

namespace {

// A newer collection keeps a deck's full name with 0x1F where Anki shows
// "::".
std::string shown_deck_name(std::string_view stored) {
  std::string name;
  for (char c : stored) {
    if (c == '\x1F')
      name += "::";
    else
      name += c;
  }
  return name;
}

// Returns false whatever happens, so that a reader can record the refusal and leave in one
// statement.
bool refuse(CollectionTypes& types, std::string detail) {
  types.refusal = PackageRefusal::other_schema;
  types.detail = std::move(detail);
  return false;
}

// True only where the query failed, having then recorded SQLite's words; a query that merely ran
// out of rows gives false. It belongs after the step() loop, since step() returns false for both.
bool query_failed(CollectionTypes& types, CollectionDatabase& database, const Query& query) {
  return query.failed() && !refuse(types, database.failure());
}

// Sorts the fields and templates gathered with their ords.
template <typename Item>
std::vector<Item> in_order(std::vector<std::pair<std::int64_t, Item>>& items) {
  // Only the ord is compared, and the sort is stable: items with the same ord stay in the order
  // their rows came. Gaps in the ords close up, so ords 0, 2, 5 become places 0, 1, 2.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Item> ordered;
  for (auto& item : items) ordered.push_back(std::move(item.second));
  return ordered;
}

// Keyed by note type id, each item paired with its ord. The queries ask for no order, so the rows
// may come in any.
struct Gathered {
  std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::string>>> fields;
  std::map<std::int64_t, std::vector<std::pair<std::int64_t, CardTemplate>>> templates;
};

// Goes by the note types that were read: fields or templates of an unknown id are dropped, and a
// type without rows gets empty lists.
void put_in_order(CollectionTypes& types, Gathered& gathered) {
  for (auto& [id, type] : types.note_types) {
    type.fields = in_order(gathered.fields[id]);
    type.templates = in_order(gathered.templates[id]);
  }
}

bool read_newer(CollectionDatabase& database, CollectionTypes& types) {
  Gathered gathered;
  {
    Query query(database, "SELECT id, name, config FROM notetypes");
    while (query.step()) {
      // Creates the entry for this id; the reference stays good while the row is read, as nothing
      // else is inserted meanwhile.
      NoteType& type = types.note_types[query.integer(0)];
      type.name = std::string(query.bytes(1));
      bool broken = false;
      type.cloze = varint_field(query.bytes(2), NOTETYPE_KIND_FIELD, broken) == NOTETYPE_KIND_CLOZE;
      if (broken)
        return refuse(types, "note type " + type.name + "'s configuration does not decode");
    }
    if (query_failed(types, database, query)) return false;
  }
  {
    Query query(database, "SELECT ntid, ord, name FROM fields");
    while (query.step())
      gathered.fields[query.integer(0)].emplace_back(query.integer(1), std::string(query.bytes(2)));
    if (query_failed(types, database, query)) return false;
  }
  {
    Query query(database, "SELECT ntid, ord, name, config FROM templates");
    while (query.step()) {
      CardTemplate made;
      made.name = std::string(query.bytes(2));
      bool broken = false;
      // A field that is absent leaves an empty side, while bytes that do not decode set `broken`
      // and refuse the collection.
      made.question = bytes_field(query.bytes(3), TEMPLATE_QUESTION_FIELD, broken).value_or("");
      made.answer = bytes_field(query.bytes(3), TEMPLATE_ANSWER_FIELD, broken).value_or("");
      if (broken)
        return refuse(types, "template " + made.name + "'s configuration does not decode");
      gathered.templates[query.integer(0)].emplace_back(query.integer(1), std::move(made));
    }
    if (query_failed(types, database, query)) return false;
  }
  Query decks(database, "SELECT id, name FROM decks");
  while (decks.step()) types.decks[decks.integer(0)] = shown_deck_name(decks.bytes(1));
  if (query_failed(types, database, decks)) return false;
  put_in_order(types, gathered);
  return true;
}

// SQLite's own JSON functions read the JSON; a collection of this schema
// has one row in col.
bool read_older(CollectionDatabase& database, CollectionTypes& types) {
  Gathered gathered;
  {
    // In `models` each key is a note type's id as text, hence the cast to an integer, and each
    // value the note type itself.
    Query query(database,
                "SELECT CAST(m.key AS INTEGER), json_extract(m.value, '$.name'), "
                "json_extract(m.value, '$.type') "
                "FROM (SELECT models FROM col LIMIT 1) AS c, json_each(c.models) AS m");
    while (query.step()) {
      NoteType& type = types.note_types[query.integer(0)];
      type.name = std::string(query.bytes(1));
      // Here the kind is a plain number in the JSON, 1 for cloze; a missing one reads as 0, so the
      // type is not a cloze.
      type.cloze = query.integer(2) == 1;
    }
    if (query_failed(types, database, query)) return false;
  }
  {
    Query query(database,
                "SELECT CAST(m.key AS INTEGER), json_extract(f.value, '$.ord'), "
                "json_extract(f.value, '$.name') "
                "FROM (SELECT models FROM col LIMIT 1) AS c, json_each(c.models) AS m, "
                "json_each(m.value, '$.flds') AS f");
    while (query.step())
      gathered.fields[query.integer(0)].emplace_back(query.integer(1), std::string(query.bytes(2)));
    if (query_failed(types, database, query)) return false;
  }
  {
    Query query(database,
                "SELECT CAST(m.key AS INTEGER), json_extract(t.value, '$.ord'), "
                "json_extract(t.value, '$.name'), json_extract(t.value, '$.qfmt'), "
                "json_extract(t.value, '$.afmt') "
                "FROM (SELECT models FROM col LIMIT 1) AS c, json_each(c.models) AS m, "
                "json_each(m.value, '$.tmpls') AS t");
    while (query.step()) {
      // The columns follow the order of CardTemplate's members: name, question, answer.
      CardTemplate made{std::string(query.bytes(2)), std::string(query.bytes(3)),
                        std::string(query.bytes(4))};
      gathered.templates[query.integer(0)].emplace_back(query.integer(1), std::move(made));
    }
    if (query_failed(types, database, query)) return false;
  }
  // These names are taken as stored, without the 0x1F replacement that read_newer makes.
  Query decks(database,
              "SELECT CAST(d.key AS INTEGER), json_extract(d.value, '$.name') "
              "FROM (SELECT decks FROM col LIMIT 1) AS c, json_each(c.decks) AS d");
  while (decks.step()) types.decks[decks.integer(0)] = std::string(decks.bytes(1));
  if (query_failed(types, database, decks)) return false;
  put_in_order(types, gathered);
  return true;
}

}  // namespace

CollectionTypes read_collection_types(CollectionDatabase& database) {
  CollectionTypes types;
  // Both schemas need these two tables, so they are checked before either reader runs.
  for (const char* table : {"notes", "cards"})
    if (!database.has_table(table)) {
      refuse(types, std::string("no table ") + table);
      return types;
    }
  // Asked before col, so a collection that has both tables is read by the newer schema. The
  // readers' results can be ignored, as a failure is already in types.refusal.
  if (database.has_table("notetypes"))
    read_newer(database, types);
  else if (database.has_table("col"))
    read_older(database, types);
  else
    refuse(types, "no table col or notetypes");
  return types;
}
