/*
 * Serves a package's bytes at any offset from one open file, and seeks only where a read does not
 * go on from the last one's end.
 */
#include "anki/package_file.h"

#include <climits>

bool PackageFile::size(std::uint64_t& size) {
  FileIdentity identity;
  if (!files_.identify(file_, identity)) return false;
  size = identity.size;
  return true;
}

long PackageFile::read_at(std::uint64_t offset, unsigned char* block, std::size_t capacity) {
  if (capacity > LONG_MAX) capacity = LONG_MAX;
  if (!at_known_ || offset != at_) {
    // Cleared before the seek, so that after a failed one the next call seeks again.
    at_known_ = false;
    if (!files_.seek(file_, offset)) return READ_FAILED;
    at_ = offset;
    at_known_ = true;
  }
  // A block may come short of what was asked before the end.
  std::size_t got = 0;
  while (got < capacity) {
    long piece = files_.read_block(file_, block + got, capacity - got);
    if (piece == READ_FAILED) {
      at_known_ = false;
      return READ_FAILED;
    }
    if (piece == 0) break;
    got += static_cast<std::size_t>(piece);
    at_ += static_cast<std::uint64_t>(piece);
  }
  return static_cast<long>(got);
}
