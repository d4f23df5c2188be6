// memchr and strlen for the page, 16 bytes at a time with WebAssembly's
// SIMD. The C library's own look at 4 bytes a step, and the conversion, the
// report and the reader search the largest quiz for its line feeds, zero
// bytes and carriage returns several times over at every keystroke.
//
// The loads are of whole aligned 16-byte blocks, so that one never reaches
// past the end of the memory, which is a whole number of 64 KiB pages; the
// bytes of a block outside the range asked about are masked out.

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::uintptr_t BLOCK = 16;

const unsigned char* block_of(const unsigned char* p) {
  return reinterpret_cast<const unsigned char*>(reinterpret_cast<std::uintptr_t>(p) &
                                                ~(BLOCK - 1));
}

// One bit a byte of the aligned block at `block`, set where it equals
// `wanted`.
std::uint32_t matches(const unsigned char* block, v128_t wanted) {
  return wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(block), wanted));
}

}  // namespace

extern "C" void* memchr(const void* bytes, int value, std::size_t size) {
  if (size == 0) return nullptr;
  const unsigned char* start = static_cast<const unsigned char*>(bytes);
  const unsigned char* end = start + size;
  const v128_t wanted = wasm_i8x16_splat(static_cast<unsigned char>(value));
  const unsigned char* block = block_of(start);
  std::uint32_t found = matches(block, wanted) & (0xFFFFu << (start - block));
  for (;;) {
    if (found != 0) {
      const unsigned char* at = block + __builtin_ctz(found);
      return at < end ? const_cast<unsigned char*>(at) : nullptr;
    }
    block += BLOCK;
    if (block >= end) return nullptr;
    found = matches(block, wanted);
  }
}

extern "C" std::size_t strlen(const char* text) {
  const unsigned char* start = reinterpret_cast<const unsigned char*>(text);
  const v128_t zero = wasm_i8x16_splat(0);
  const unsigned char* block = block_of(start);
  std::uint32_t found = matches(block, zero) & (0xFFFFu << (start - block));
  while (found == 0) {
    block += BLOCK;
    found = matches(block, zero);
  }
  return static_cast<std::size_t>(block + __builtin_ctz(found) - start);
}
