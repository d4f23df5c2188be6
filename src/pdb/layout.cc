#include "pdb/layout.h"

#include <cassert>
#include <cstring>

#include "questions/limits.h"

DatabaseHeader fill_database_header(const unsigned char* name,
                                    std::size_t name_length, int record_count) {
  assert(name_length >= 1 && name_length <= MAX_NAME_LENGTH);
  assert(record_count >= 0 && record_count <= MAX_RECORDS);
  DatabaseHeader header;
  std::memcpy(header.name, name, name_length);
  header.creation_date = DATABASE_DATE;
  header.modification_date = DATABASE_DATE;
  header.type = DATABASE_TYPE;
  header.creator = DATABASE_CREATOR;
  header.num_records = static_cast<std::uint16_t>(record_count);
  return header;
}
