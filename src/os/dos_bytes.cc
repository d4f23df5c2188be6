/*
 * Copies, moves, fills, searches, compares and measures bytes one at a time, keeping no state
 * between calls. Searching and comparing work on unsigned char, so 0xFF ranks above 'a' whatever
 * the sign of plain char. A move falls back on the plain copy wherever going front to back cannot
 * spoil its source.
 */
#include "os/dos_bytes.h"

// Plain loops: the compiler must not turn them back into calls of the
// functions they are (this file is built with -fno-builtin).

namespace dos {

void* copy_bytes(void* to, const void* from, std::size_t size) {
  unsigned char* out = static_cast<unsigned char*>(to);
  const unsigned char* in = static_cast<const unsigned char*>(from);
  for (std::size_t k = 0; k < size; ++k) out[k] = in[k];
  return to;
}

void* move_bytes(void* to, const void* from, std::size_t size) {
  unsigned char* out = static_cast<unsigned char*>(to);
  const unsigned char* in = static_cast<const unsigned char*>(from);
  // With the target at or below the source, a front-to-back copy reads each byte before
  // overwriting it; above it, an overlap forces the copy to start from the end.
  if (out <= in) return copy_bytes(to, from, size);
  while (size > 0) {
    --size;
    out[size] = in[size];
  }
  return to;
}

void* fill_bytes(void* to, int value, std::size_t size) {
  unsigned char* out = static_cast<unsigned char*>(to);
  for (std::size_t k = 0; k < size; ++k) out[k] = static_cast<unsigned char>(value);
  return to;
}

const void* find_byte(const void* bytes, int value, std::size_t size) {
  const unsigned char* in = static_cast<const unsigned char*>(bytes);
  // Only the low byte counts, as for memchr: 0x162 finds 'b'.
  unsigned char wanted = static_cast<unsigned char>(value);
  for (std::size_t k = 0; k < size; ++k)
    if (in[k] == wanted) return in + k;
  return nullptr;
}

int compare_bytes(const void* first, const void* second, std::size_t size) {
  const unsigned char* a = static_cast<const unsigned char*>(first);
  const unsigned char* b = static_cast<const unsigned char*>(second);
  for (std::size_t k = 0; k < size; ++k)
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  return 0;
}

std::size_t text_length(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

}  // namespace dos
