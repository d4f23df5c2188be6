#ifndef QUIBMAKE_PDB_LAYOUT_H
#define QUIBMAKE_PDB_LAYOUT_H

#include <cstddef>
#include <cstdint>

// The Palm OS database that the Quibbo tutor reads: a header, the record
// list, two gap bytes, then one record per question or answer line. The
// field names are those of the published format.

constexpr std::size_t DATABASE_HEADER_SIZE = 78;
constexpr std::size_t NAME_FIELD_SIZE = 32;
// A record list entry: the record's offset from the start of the file
// (localChunkID, 4 bytes), its attributes (1 byte) and its unique ID
// (3 bytes), both zero.
constexpr std::size_t RECORD_ENTRY_SIZE = 8;
constexpr std::size_t RECORD_PREFIX_SIZE = 16;
constexpr std::size_t RECORD_LIST_GAP_SIZE = 2;

// Seconds since 1904-01-01: every database shows the same creation and
// modification date on the handheld, 1931-03-22 00:23:17.
constexpr std::uint32_t DATABASE_DATE = 0x33332675;
// "QbDb" and "Quib", first character most significant.
constexpr std::uint32_t DATABASE_TYPE = 0x51624462;
constexpr std::uint32_t DATABASE_CREATOR = 0x51756962;

struct DatabaseHeader {
  unsigned char name[NAME_FIELD_SIZE] = {};
  std::uint16_t attributes = 0;
  std::uint16_t version = 0;
  std::uint32_t creation_date = 0;
  std::uint32_t modification_date = 0;
  std::uint32_t last_backup_date = 0;
  std::uint32_t modification_number = 0;
  std::uint32_t app_info_id = 0;
  std::uint32_t sort_info_id = 0;
  std::uint32_t type = 0;
  std::uint32_t creator = 0;
  std::uint32_t unique_id_seed = 0;
  std::uint32_t next_record_list_id = 0;
  std::uint16_t num_records = 0;
};

// `name` is 1 to 31 bytes; the field keeps a zero byte after it.
DatabaseHeader fill_database_header(const unsigned char* name,
                                    std::size_t name_length, int record_count);

#endif
