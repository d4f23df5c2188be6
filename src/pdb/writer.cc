#include "pdb/writer.h"

#include <cassert>
#include <cstring>

namespace {

// Not two zero bytes: the tutor expects these two after the record list.
constexpr unsigned char RECORD_LIST_GAP[RECORD_LIST_GAP_SIZE] = {0x8C, 0x00};

// The header, the record list and the gap bytes.
constexpr std::size_t front_size(int record_count) {
  return DATABASE_HEADER_SIZE + static_cast<std::size_t>(record_count) * RECORD_ENTRY_SIZE +
         RECORD_LIST_GAP_SIZE;
}

static_assert(front_size(MAX_RECORDS) +
                      MAX_RECORDS * (RECORD_PREFIX_SIZE + MAX_TEXT_LENGTH + 1) <=
                  UINT32_MAX,
              "every offset fits 32 bits");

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

unsigned char* put_header(unsigned char* out, const DatabaseHeader& header) {
  std::memcpy(out, header.name, NAME_FIELD_SIZE);
  out += NAME_FIELD_SIZE;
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
  return put16(out, header.num_records);
}

}  // namespace

// The record list goes through the block like the records, so that a block
// smaller than the largest front serves too. Each entry: the record's
// offset from the start of the file, then its attributes and unique ID, all
// zero.
bool DatabaseWriter::write_front(const DatabaseHeader& header,
                                 const std::int16_t* text_sizes) {
  static_assert(DATABASE_HEADER_SIZE < BLOCK_SIZE, "the header fits one block");
  int record_count = header.num_records;
  assert(record_count <= MAX_RECORDS);
  assert(used_ == 0 && !failed_ && "the front comes first");
  put_header(block_, header);
  used_ = DATABASE_HEADER_SIZE;
  std::uint32_t offset = static_cast<std::uint32_t>(front_size(record_count));
  for (int k = 0; k < record_count; ++k) {
    std::int16_t text_size = text_sizes[k];
    assert(text_size >= 1 && static_cast<std::size_t>(text_size) <= MAX_TEXT_LENGTH + 1);
    unsigned char* out = put32(block_ + used_, offset);
    put32(out, 0);
    used_ += RECORD_ENTRY_SIZE;
    offset += static_cast<std::uint32_t>(RECORD_PREFIX_SIZE + text_size);
    hand_on_if_full();
  }
  std::memcpy(block_ + used_, RECORD_LIST_GAP, RECORD_LIST_GAP_SIZE);
  used_ += RECORD_LIST_GAP_SIZE;
  hand_on_if_full();
  return !failed_;
}

bool DatabaseWriter::finish() {
  if (!failed_ && used_ > 0) failed_ = !database_file_.write(block_, used_);
  used_ = 0;
  return !failed_;
}
