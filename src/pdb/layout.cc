#include "pdb/layout.h"

#include <cassert>
#include <cstring>

#include "limits.h"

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

void compute_record_offsets(int record_count, const std::int16_t* text_sizes,
                            RecordEntry* entries) {
  assert(record_count >= 0 && record_count <= MAX_RECORDS);
  std::uint32_t offset = DATABASE_HEADER_SIZE +
                         RECORD_ENTRY_SIZE * static_cast<std::uint32_t>(record_count) +
                         RECORD_LIST_GAP_SIZE;
  for (int k = 0; k < record_count; ++k) {
    assert(text_sizes[k] >= 1 && static_cast<std::size_t>(text_sizes[k]) <= MAX_TEXT_LENGTH + 1);
    entries[k] = RecordEntry{};
    entries[k].local_chunk_id = offset;
    offset += RECORD_PREFIX_SIZE + static_cast<std::uint32_t>(text_sizes[k]);
  }
}
