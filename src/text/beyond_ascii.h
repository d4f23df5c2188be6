#ifndef QUIBMAKE_TEXT_BEYOND_ASCII_H
#define QUIBMAKE_TEXT_BEYOND_ASCII_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// The first byte in [from, to) beyond ASCII (0x80 or more); `to` where
// there is none. Most question files are ASCII throughout and this runs
// over every byte of their texts: the bytes are gathered in aligned 16-byte
// vectors as the processor's registers take them straight from memory, 256
// at once and then fewer, and only the 16 that hold such a byte are looked
// at byte by byte.
namespace beyond_ascii {

typedef std::uint64_t Vector __attribute__((vector_size(16)));
constexpr std::size_t VECTOR = sizeof(Vector);

inline bool ascii(Vector seen) {
  return ((seen[0] | seen[1]) & 0x8080808080808080u) == 0;
}

inline Vector vector_at(const unsigned char* bytes) {
  Vector vector;
  std::memcpy(&vector, bytes, sizeof vector);
  return vector;
}

// `VECTORS` vectors from `aligned`, at a multiple of VECTOR.
template <std::size_t VECTORS>
bool group_is_ascii(const unsigned char* aligned) {
  const unsigned char* group =
      static_cast<const unsigned char*>(__builtin_assume_aligned(aligned, VECTOR));
  Vector seen = vector_at(group);
  for (std::size_t k = 1; k < VECTORS; ++k) seen |= vector_at(group + k * VECTOR);
  return ascii(seen);
}

inline const unsigned char* byte_by_byte(const unsigned char* from, const unsigned char* to) {
  while (from < to && *from < 0x80) ++from;
  return from;
}

}  // namespace beyond_ascii

inline const unsigned char* first_beyond_ascii(const unsigned char* from,
                                               const unsigned char* to) {
  using namespace beyond_ascii;
  if (static_cast<std::size_t>(to - from) < VECTOR) return byte_by_byte(from, to);
  if (!ascii(vector_at(from))) return byte_by_byte(from, from + VECTOR);
  // On from the first multiple of VECTOR past those 16.
  from += VECTOR - reinterpret_cast<std::uintptr_t>(from) % VECTOR;
  while (static_cast<std::size_t>(to - from) >= 16 * VECTOR && group_is_ascii<16>(from))
    from += 16 * VECTOR;
  while (static_cast<std::size_t>(to - from) >= 4 * VECTOR && group_is_ascii<4>(from))
    from += 4 * VECTOR;
  while (static_cast<std::size_t>(to - from) >= VECTOR && group_is_ascii<1>(from))
    from += VECTOR;
  if (static_cast<std::size_t>(to - from) >= VECTOR) return byte_by_byte(from, to);
  // The last few, in the last 16 bytes, of which those before `from` are
  // ASCII.
  if (from < to && !ascii(vector_at(to - VECTOR))) return byte_by_byte(from, to);
  return to;
}

#endif
