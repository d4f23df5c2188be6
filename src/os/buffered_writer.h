#ifndef QUIBMAKE_OS_BUFFERED_WRITER_H
#define QUIBMAKE_OS_BUFFERED_WRITER_H

#include <cstddef>
#include <cstring>

#include "os/platform/platform.h"

// Standard output's one buffer, for the platforms' own files: texts
// collected in a fixed block and handed to the system when it fills or
// when asked. A text larger than the block goes out on its own, after what
// was collected before it.
class BufferedWriter {
 public:
  // Hands every byte to the system, or is false.
  using Sink = bool (*)(const void* bytes, std::size_t size);

  explicit BufferedWriter(Sink sink) : sink_(sink) {}
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  // False once any write to the file has failed. Defined below, inline:
  // it runs for every text the console prints.
  bool write(const void* bytes, std::size_t size);
  bool flush();

 private:
  static constexpr std::size_t BUFFER_SIZE = OUTPUT_BUFFER_SIZE;

  bool write_other(const void* bytes, std::size_t size);

  Sink sink_;
  bool failed_ = false;
  std::size_t used_ = 0;
  unsigned char buffer_[BUFFER_SIZE];
};

// Most texts are progress lines of a few bytes: two copies of a fixed size
// that overlap cost less than a call to memcpy, and the rest goes out of
// line.
inline bool BufferedWriter::write(const void* bytes, std::size_t size) {
  if (size < 4 || size > 16 || size > BUFFER_SIZE - used_) return write_other(bytes, size);
  unsigned char* to = buffer_ + used_;
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  if (size < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  }
  used_ += size;
  return !failed_;
}

#endif
