#include "pdb/writer.h"

#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

// Not two zero bytes: the tutor expects these two after the record list.
constexpr unsigned char RECORD_LIST_GAP[RECORD_LIST_GAP_SIZE] = {0x8C, 0x00};

// How many entries are encoded before they are handed on in one write.
constexpr int ENTRIES_PER_WRITE = 512;

unsigned char* put16(unsigned char* out, std::uint16_t value) {
  out[0] = static_cast<unsigned char>(value >> 8);
  out[1] = static_cast<unsigned char>(value);
  return out + 2;
}

unsigned char* put32(unsigned char* out, std::uint32_t value) {
  out[0] = static_cast<unsigned char>(value >> 24);
  out[1] = static_cast<unsigned char>(value >> 16);
  out[2] = static_cast<unsigned char>(value >> 8);
  out[3] = static_cast<unsigned char>(value);
  return out + 4;
}

}  // namespace

bool write_database_header(FileSystem& files, FileHandle database_file,
                           const DatabaseHeader& header) {
  unsigned char bytes[DATABASE_HEADER_SIZE];
  std::memcpy(bytes, header.name, NAME_FIELD_SIZE);
  unsigned char* out = bytes + NAME_FIELD_SIZE;
  out = put16(out, header.attributes);
  out = put16(out, header.version);
  out = put32(out, header.creation_date);
  out = put32(out, header.modification_date);
  out = put32(out, header.last_backup_date);
  out = put32(out, header.modification_number);
  out = put32(out, header.app_info_id);
  out = put32(out, header.sort_info_id);
  out = put32(out, header.type);
  out = put32(out, header.creator);
  out = put32(out, header.unique_id_seed);
  out = put32(out, header.next_record_list_id);
  put16(out, header.num_records);
  return files.write(database_file, bytes, sizeof bytes);
}

bool write_record_list(FileSystem& files, FileHandle database_file,
                       const RecordEntry* entries, int count) {
  assert(count >= 0 && count <= MAX_RECORDS);
  unsigned char bytes[ENTRIES_PER_WRITE * RECORD_ENTRY_SIZE];
  for (int first = 0; first < count; first += ENTRIES_PER_WRITE) {
    int last = first + ENTRIES_PER_WRITE < count ? first + ENTRIES_PER_WRITE : count;
    unsigned char* out = bytes;
    for (int k = first; k < last; ++k) {
      out = put32(out, entries[k].local_chunk_id);
      out = put32(out, static_cast<std::uint32_t>(entries[k].attributes) << 24 |
                           (entries[k].unique_id & 0xFFFFFFu));
    }
    if (!files.write(database_file, bytes, static_cast<std::size_t>(out - bytes)))
      return false;
  }
  return files.write(database_file, RECORD_LIST_GAP, sizeof RECORD_LIST_GAP);
}

bool write_record(FileSystem& files, FileHandle database_file,
                  const unsigned char* text, std::size_t length) {
  assert(length <= MAX_TEXT_LENGTH);
  // The record goes out in one piece: its 16 zero bytes of prefix, the text
  // and the zero byte that ends it.
  unsigned char record[RECORD_PREFIX_SIZE + MAX_TEXT_LENGTH + 1];
  std::memset(record, 0, RECORD_PREFIX_SIZE);
  std::memcpy(record + RECORD_PREFIX_SIZE, text, length);
  record[RECORD_PREFIX_SIZE + length] = 0;
  return files.write(database_file, record, RECORD_PREFIX_SIZE + length + 1);
}
