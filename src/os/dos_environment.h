#ifndef QUIBMAKE_OS_DOS_ENVIRONMENT_H
#define QUIBMAKE_OS_DOS_ENVIRONMENT_H

#include <cstddef>
#include <cstdint>

// DOS hands a program its environment in a segment of its own: strings
// NAME=value, each ended by a zero byte, and a zero byte after the last.
// The scan is the DOS program's getenv, and is tested natively.

// The room for a value and its zero byte.
constexpr std::size_t ENVIRONMENT_VALUE_SIZE = 256;

// Copies the value of `name` into `value`, from the environment's first
// `size` bytes, which `byte_at(offset)` reads one at a time; none past
// them is read. False where the name is unset, and where its value is
// longer than ENVIRONMENT_VALUE_SIZE - 1 bytes: no caller needs one.
template <typename ByteAt>
bool environment_value(ByteAt byte_at, std::uint32_t size, const char* name,
                       char (&value)[ENVIRONMENT_VALUE_SIZE]) {
  std::size_t length = 0;
  while (name[length] != '\0') ++length;
  for (std::uint32_t at = 0; at < size && byte_at(at) != 0;) {
    std::size_t k = 0;
    while (k < length && at + k < size &&
           byte_at(at + k) == static_cast<unsigned char>(name[k]))
      ++k;
    bool found = k == length && at + k < size && byte_at(at + k) == '=';
    std::uint32_t next = at;
    while (next < size && byte_at(next) != 0) ++next;
    if (found) {
      std::uint32_t first = at + static_cast<std::uint32_t>(length) + 1;
      if (next - first >= ENVIRONMENT_VALUE_SIZE) return false;
      for (std::uint32_t c = first; c < next; ++c) value[c - first] = static_cast<char>(byte_at(c));
      value[next - first] = '\0';
      return true;
    }
    at = next + 1;
  }
  return false;
}

#endif
