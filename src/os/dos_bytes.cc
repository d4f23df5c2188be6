#include "os/dos_bytes.h"

// The compiler must not turn these back into calls of the functions they
// are (this file is built with -fno-builtin).
//
// On the 386 each is one string instruction that runs over all the bytes,
// which an emulator such as DOSBox carries out far faster than a loop of
// single bytes. In the DOS program's code of 16 bits they address through
// SI and DI and count in CX: its code, data and stack share one segment of
// 64 KiB, so no address or size needs more. The direction flag is clear,
// as the start-up and the calling convention leave it. Other hosts, where
// only the tests build this file, take the plain loops.

namespace dos {

#if defined(__i386__) || defined(__x86_64__)

void* copy_bytes(void* to, const void* from, std::size_t size) {
  unsigned char* out = static_cast<unsigned char*>(to);
  const unsigned char* in = static_cast<const unsigned char*>(from);
  std::size_t words = size / 4;
  std::size_t rest = size % 4;
  asm volatile("rep movsl" : "+D"(out), "+S"(in), "+c"(words) : : "memory");
  asm volatile("rep movsb" : "+D"(out), "+S"(in), "+c"(rest) : : "memory");
  return to;
}

void* fill_bytes(void* to, int value, std::size_t size) {
  unsigned char* out = static_cast<unsigned char*>(to);
  unsigned int byte = static_cast<unsigned char>(value);
  unsigned int four = byte * 0x01010101u;
  std::size_t words = size / 4;
  std::size_t rest = size % 4;
  asm volatile("rep stosl" : "+D"(out), "+c"(words) : "a"(four) : "memory");
  asm volatile("rep stosb" : "+D"(out), "+c"(rest) : "a"(four) : "memory");
  return to;
}

const void* find_byte(const void* bytes, int value, std::size_t size) {
  if (size == 0) return nullptr;
  const unsigned char* at = static_cast<const unsigned char*>(bytes);
  bool found;
  asm("repne scasb"
      : "+D"(at), "+c"(size), "=@ccz"(found)
      : "a"(static_cast<unsigned char>(value))
      : "memory");
  return found ? at - 1 : nullptr;
}

int compare_bytes(const void* first, const void* second, std::size_t size) {
  if (size == 0) return 0;
  const unsigned char* a = static_cast<const unsigned char*>(first);
  const unsigned char* b = static_cast<const unsigned char*>(second);
  bool same;
  asm("repe cmpsb" : "+S"(a), "+D"(b), "+c"(size), "=@ccz"(same) : : "memory");
  if (same) return 0;
  return a[-1] < b[-1] ? -1 : 1;
}

std::size_t text_length(const char* text) {
  const char* at = text;
  std::size_t most = static_cast<std::size_t>(-1);
  asm("repne scasb" : "+D"(at), "+c"(most) : "a"('\0') : "memory");
  return static_cast<std::size_t>(at - text) - 1;
}

#else

void* copy_bytes(void* to, const void* from, std::size_t size) {
  unsigned char* out = static_cast<unsigned char*>(to);
  const unsigned char* in = static_cast<const unsigned char*>(from);
  for (std::size_t k = 0; k < size; ++k) out[k] = in[k];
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

#endif

// Backwards where the bytes go up into an overlap, one at a time: that
// case is rare, and the forward copy takes every other.
void* move_bytes(void* to, const void* from, std::size_t size) {
  unsigned char* out = static_cast<unsigned char*>(to);
  const unsigned char* in = static_cast<const unsigned char*>(from);
  if (out <= in || out >= in + size) return copy_bytes(to, from, size);
  while (size > 0) {
    --size;
    out[size] = in[size];
  }
  return to;
}

}  // namespace dos
