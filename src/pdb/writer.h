#ifndef QUIBMAKE_PDB_WRITER_H
#define QUIBMAKE_PDB_WRITER_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/replacement.h"
#include "os/platform/platform.h"
#include "pdb/layout.h"
#include "questions/limits.h"

// Writes the database front to back, every number most significant byte
// first whatever the host. The bytes are composed in place in one block of
// the writer's own, so that a record's text is copied once, from the
// question file's block into this one. The block goes to the file when it
// is full, exactly BLOCK_SIZE bytes at a time: the file system takes whole
// pages faster than pieces of them.
class DatabaseWriter {
 public:
  explicit DatabaseWriter(Replacement& database_file) : database_file_(database_file) {}
  DatabaseWriter(const DatabaseWriter&) = delete;
  DatabaseWriter& operator=(const DatabaseWriter&) = delete;

  // Each of these is false once a write to the file has failed.
  //
  // First, the header, then the record list with each record's offset
  // summed up from the text sizes (text length plus its zero byte), then
  // the two gap bytes.
  bool write_front(const DatabaseHeader& header, const std::int16_t* text_sizes);
  // The record prefix, the text (at most MAX_TEXT_LENGTH bytes) and a zero
  // byte.
  bool write_record(const unsigned char* text, std::size_t length);
  // Hands the rest of the block to the file.
  bool finish();

 private:
  static constexpr std::size_t BLOCK_SIZE = WRITE_BLOCK_SIZE;
  static constexpr std::size_t LARGEST_RECORD = RECORD_PREFIX_SIZE + MAX_TEXT_LENGTH + 1;

  // After each part: once the block is full, hands it to the file and
  // keeps what stands past it.
  void hand_on_if_full();

  Replacement& database_file_;
  bool failed_ = false;
  // Below BLOCK_SIZE between the parts; a record may run past it, into the
  // room behind.
  std::size_t used_ = 0;
  unsigned char block_[BLOCK_SIZE + LARGEST_RECORD];
};

// Inline, as they run for every record.

inline bool DatabaseWriter::write_record(const unsigned char* text, std::size_t length) {
  assert(length <= MAX_TEXT_LENGTH && used_ < BLOCK_SIZE);
  unsigned char* out = block_ + used_;
  std::memset(out, 0, RECORD_PREFIX_SIZE);
  std::memcpy(out + RECORD_PREFIX_SIZE, text, length);
  out[RECORD_PREFIX_SIZE + length] = 0;
  used_ += RECORD_PREFIX_SIZE + length + 1;
  hand_on_if_full();
  return !failed_;
}

inline void DatabaseWriter::hand_on_if_full() {
  if (used_ < BLOCK_SIZE) return;
  if (!failed_) failed_ = !database_file_.write(block_, BLOCK_SIZE);
  used_ -= BLOCK_SIZE;
  std::memmove(block_, block_ + BLOCK_SIZE, used_);
}

#endif
