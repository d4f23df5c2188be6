#include "text/utf16_detection.h"

#include <cstddef>

namespace {

// How many of the first bytes are looked at: what holds there holds of the
// file.
constexpr std::size_t UTF16_SAMPLE_BYTES = 64 * 1024;

}  // namespace

Utf16Order utf16_without_mark(std::string_view bytes) {
  std::string_view sample = bytes.substr(0, UTF16_SAMPLE_BYTES);
  std::size_t pairs = sample.size() / 2;
  if (pairs == 0) return Utf16Order::none;
  std::size_t zeros[2] = {0, 0};
  for (std::size_t k = 0; k < 2 * pairs; ++k)
    if (sample[k] == '\0') ++zeros[k % 2];
  auto most = [pairs](std::size_t count) { return 2 * count > pairs; };
  auto few = [pairs](std::size_t count) { return 10 * count < pairs; };
  if (most(zeros[1]) && few(zeros[0])) return Utf16Order::little_endian;
  if (most(zeros[0]) && few(zeros[1])) return Utf16Order::big_endian;
  return Utf16Order::none;
}
