#include "pdb/database_texts.h"

#include <cassert>

#include "questions/limits.h"

namespace {

// A record by its number, counted from 1.
std::string record(int number) { return "record " + std::to_string(number); }

}  // namespace

std::string refusal_text(const Database& database) {
  int k = database.refused_record + 1;
  switch (database.refusal) {
    case DatabaseRefusal::none:
      break;
    case DatabaseRefusal::too_short_for_header:
      return "too short for a database header";
    case DatabaseRefusal::wrong_type:
      return "not a Quibbo database: its type is not QbDb";
    case DatabaseRefusal::wrong_creator:
      return "not a Quibbo database: its creator is not Quib";
    case DatabaseRefusal::resource_database:
      return "a resource database, not a record database";
    case DatabaseRefusal::record_list_outside_file:
      return "its record count, " + std::to_string(record_count(database)) +
             ", does not fit the file";
    case DatabaseRefusal::record_inside_record_list:
      return record(k) + " starts inside the header or the record list";
    case DatabaseRefusal::record_outside_file:
      return record(k) + " starts outside the file";
    case DatabaseRefusal::record_not_ascending:
      return record(k) + " does not start after " + record(k - 1);
    case DatabaseRefusal::record_too_short:
      return record(k) + " is shorter than its 16-byte head and closing zero byte";
    case DatabaseRefusal::record_without_zero:
      return record(k) + " has no closing zero byte";
  }
  assert(false && "an accepted database has no refusal to tell");
  return {};
}

std::string unwritable_text(const UnwritablePart& part) {
  switch (part.kind) {
    case Unwritable::name_blanked:
      return "the name holds a line feed or 0x1A, written as a blank";
    case Unwritable::text_blanked:
      return record(part.record) + " holds a line feed or 0x1A, written as a blank";
    case Unwritable::name_empty:
      return "the name is empty, which quibmake refuses";
    case Unwritable::name_too_long:
      return "the name has " + std::to_string(part.length) + " bytes, more than the " +
             std::to_string(MAX_NAME_LENGTH) + " that quibmake takes";
    case Unwritable::text_too_long:
      return record(part.record) + " has " + std::to_string(part.length) +
             " bytes of text, more than the " + std::to_string(MAX_TEXT_LENGTH) +
             " that quibmake takes";
    case Unwritable::too_many_records:
      return (part.record == part.last_record
                  ? record(part.record) + " is"
                  : "records " + std::to_string(part.record) + " to " +
                        std::to_string(part.last_record) + " are") +
             " past the " + std::to_string(MAX_RECORDS) + " that quibmake takes";
  }
  return {};
}
