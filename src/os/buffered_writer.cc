#include "os/os.h"

void BufferedWriter::start(NativeFile file) {
  file_ = file;
  failed_ = false;
  used_ = 0;
}

// Large writes, such as the database's blocks, gain nothing from being
// collected: they go to the system in one call of their own, after the
// bytes collected before them, and are not copied. A small one that did
// not fit the room left now does.
bool BufferedWriter::write_after_flush(const void* bytes, std::size_t size) {
  if (!flush()) return false;
  if (size < LARGE_WRITE) return write(bytes, size);
  failed_ = !write_to_system(file_, bytes, size);
  return !failed_;
}

bool BufferedWriter::flush() {
  if (!failed_ && used_ > 0) failed_ = !write_to_system(file_, buffer_, used_);
  used_ = 0;
  return !failed_;
}
