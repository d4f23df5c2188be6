#include "os/buffered_writer.h"

#include <cstring>

// A text too short or too long for the inline copy, or one that does not
// fit the room left, which goes out after what was collected before it;
// one larger than the whole buffer goes out on its own.
bool BufferedWriter::write_other(const void* bytes, std::size_t size) {
  if (size > BUFFER_SIZE - used_ && !flush()) return false;
  if (size > BUFFER_SIZE) {
    failed_ = !sink_(bytes, size);
    return !failed_;
  }
  std::memcpy(buffer_ + used_, bytes, size);
  used_ += size;
  return !failed_;
}

bool BufferedWriter::flush() {
  if (!failed_ && used_ > 0) failed_ = !sink_(buffer_, used_);
  used_ = 0;
  return !failed_;
}
