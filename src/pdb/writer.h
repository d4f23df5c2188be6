#ifndef QUIBMAKE_PDB_WRITER_H
#define QUIBMAKE_PDB_WRITER_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "file_system.h"
#include "limits.h"
#include "pdb/layout.h"

// Writes the database front to back, every number most significant byte
// first whatever the host. The bytes are composed in place in one block of
// the writer's own, which goes to the file whole when the next part does
// not fit: a record's text is copied once, from the question file's block
// into this one.
class DatabaseWriter {
 public:
  DatabaseWriter(FileSystem& files, FileHandle database_file)
      : files_(files), database_file_(database_file) {}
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
  static constexpr std::size_t BLOCK_SIZE = 64 * 1024;
  // Room for `size` more bytes at the end of the block, once the block has
  // gone to the file if they do not fit.
  unsigned char* room(std::size_t size);

  FileSystem& files_;
  FileHandle database_file_;
  bool failed_ = false;
  std::size_t used_ = 0;
  unsigned char block_[BLOCK_SIZE];
};

// Inline, as they run for every record.

inline bool DatabaseWriter::write_record(const unsigned char* text, std::size_t length) {
  assert(length <= MAX_TEXT_LENGTH);
  unsigned char* out = room(RECORD_PREFIX_SIZE + length + 1);
  std::memset(out, 0, RECORD_PREFIX_SIZE);
  std::memcpy(out + RECORD_PREFIX_SIZE, text, length);
  out[RECORD_PREFIX_SIZE + length] = 0;
  return !failed_;
}

inline unsigned char* DatabaseWriter::room(std::size_t size) {
  assert(size <= BLOCK_SIZE);
  if (size > BLOCK_SIZE - used_) finish();
  unsigned char* out = block_ + used_;
  used_ += size;
  return out;
}

#endif
