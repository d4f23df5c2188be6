/*
 * Gathers small writes in a fixed buffer and hands it to the system when more must fit. A failure
 * sticks until the next start, and the last bytes leave only through flush.
 */
#include <cstring>

#include "app/platform.h"

void BufferedWriter::start(NativeFile file) {
  file_ = file;
  failed_ = false;
  used_ = 0;
}

bool BufferedWriter::write(const void* bytes, std::size_t size) {
  const unsigned char* next = static_cast<const unsigned char*>(bytes);
  // Data that exactly fills the buffer waits for the next write or flush.
  while (size > BUFFER_SIZE - used_) {
    std::size_t room = BUFFER_SIZE - used_;
    std::memcpy(buffer_ + used_, next, room);
    used_ += room;
    next += room;
    size -= room;
    if (!flush()) return false;
  }
  std::memcpy(buffer_ + used_, next, size);
  used_ += size;
  return !failed_;
}

bool BufferedWriter::flush() {
  if (!failed_ && used_ > 0) failed_ = !write_to_system(file_, buffer_, used_);
  used_ = 0;
  return !failed_;
}
