#include "pdb/reader.h"

#include <cassert>
#include <cstring>

namespace {

std::uint16_t get16(const unsigned char* in) {
  return static_cast<std::uint16_t>(in[0] << 8 | in[1]);
}

std::uint32_t get32(const unsigned char* in) {
  return static_cast<std::uint32_t>(in[0]) << 24 |
         static_cast<std::uint32_t>(in[1]) << 16 |
         static_cast<std::uint32_t>(in[2]) << 8 | static_cast<std::uint32_t>(in[3]);
}

// Only called once the header has been found in the bytes.
DatabaseHeader decode_header(const unsigned char* bytes) {
  DatabaseHeader header;
  std::memcpy(header.name, bytes, NAME_FIELD_SIZE);
  const unsigned char* in = bytes + NAME_FIELD_SIZE;
  header.attributes = get16(in);
  header.version = get16(in + 2);
  header.creation_date = get32(in + 4);
  header.modification_date = get32(in + 8);
  header.last_backup_date = get32(in + 12);
  header.modification_number = get32(in + 16);
  header.app_info_id = get32(in + 20);
  header.sort_info_id = get32(in + 24);
  header.type = get32(in + 28);
  header.creator = get32(in + 32);
  header.unique_id_seed = get32(in + 36);
  header.next_record_list_id = get32(in + 40);
  header.num_records = get16(in + 44);
  return header;
}

std::size_t record_list_end(const Database& database) {
  return DATABASE_HEADER_SIZE + RECORD_ENTRY_SIZE * database.header.num_records;
}

// Only called once the record list has been found in the bytes.
std::size_t record_start(const Database& database, int index) {
  return get32(database.bytes + DATABASE_HEADER_SIZE +
               RECORD_ENTRY_SIZE * static_cast<std::size_t>(index));
}

// Only called once every record's start has been found in the bytes and
// in ascending order.
std::size_t record_end(const Database& database, int index) {
  return index + 1 < record_count(database) ? record_start(database, index + 1)
                                            : database.size;
}

Database refuse(Database database, DatabaseRefusal refusal, int record = 0) {
  database.refusal = refusal;
  database.refused_record = record;
  return database;
}

}  // namespace

Database read_database_start(const unsigned char* bytes, std::size_t available,
                             std::uint64_t size) {
  Database database;
  database.bytes = bytes;
  database.size = available;
  bool sized = size > 0;
  if (sized && size < DATABASE_HEADER_SIZE)
    return refuse(database, DatabaseRefusal::too_short_for_header);
  if (available < DATABASE_HEADER_SIZE) return database;
  database.header = decode_header(bytes);
  if (database.header.type != DATABASE_TYPE)
    return refuse(database, DatabaseRefusal::wrong_type);
  if (database.header.creator != DATABASE_CREATOR)
    return refuse(database, DatabaseRefusal::wrong_creator);
  if (database.header.attributes & RESOURCE_DATABASE_ATTRIBUTE)
    return refuse(database, DatabaseRefusal::resource_database);
  if (sized && record_list_end(database) > size)
    return refuse(database, DatabaseRefusal::record_list_outside_file);
  return database;
}

Database read_database(const unsigned char* bytes, std::size_t size) {
  if (size == 0) return refuse(Database{}, DatabaseRefusal::too_short_for_header);
  Database database = read_database_start(bytes, size, size);
  if (database.refusal != DatabaseRefusal::none) return database;
  std::size_t list_end = record_list_end(database);

  // Every start first, so that each record's end, the next one's start,
  // is known to lie after it before any record is looked into.
  int count = record_count(database);
  for (int k = 0; k < count; ++k) {
    std::size_t start = record_start(database, k);
    if (start < list_end)
      return refuse(database, DatabaseRefusal::record_inside_record_list, k);
    if (start >= size)
      return refuse(database, DatabaseRefusal::record_outside_file, k);
    if (k > 0 && start <= record_start(database, k - 1))
      return refuse(database, DatabaseRefusal::record_not_ascending, k);
  }
  for (int k = 0; k < count; ++k) {
    std::size_t start = record_start(database, k);
    std::size_t size_of_record = record_end(database, k) - start;
    if (size_of_record < RECORD_PREFIX_SIZE + 1)
      return refuse(database, DatabaseRefusal::record_too_short, k);
    if (std::memchr(bytes + start + RECORD_PREFIX_SIZE, 0,
                    size_of_record - RECORD_PREFIX_SIZE) == nullptr)
      return refuse(database, DatabaseRefusal::record_without_zero, k);
  }
  return database;
}

DatabaseText database_name(const Database& database) {
  assert(database.refusal == DatabaseRefusal::none);
  const unsigned char* name = database.bytes;
  const void* zero = std::memchr(name, 0, NAME_FIELD_SIZE);
  std::size_t length = zero == nullptr
                           ? NAME_FIELD_SIZE
                           : static_cast<std::size_t>(
                                 static_cast<const unsigned char*>(zero) - name);
  return {name, length};
}

DatabaseText record_text(const Database& database, int index) {
  assert(database.refusal == DatabaseRefusal::none);
  assert(index >= 0 && index < record_count(database));
  std::size_t start = record_start(database, index) + RECORD_PREFIX_SIZE;
  const unsigned char* text = database.bytes + start;
  // The zero byte was found inside the record when it was read.
  const void* zero = std::memchr(text, 0, record_end(database, index) - start);
  assert(zero != nullptr);
  return {text, static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - text)};
}
