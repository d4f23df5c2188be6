// What the compiled C++ takes from a C and C++ runtime, for the DOS program,
// which links against nothing: the byte functions, the allocation that
// std::string makes for a path longer than it holds in place, the
// registration of static destructors, and the few failures that the
// library reports by calls that would throw. Built with -fno-builtin.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "os/dos_bytes.h"
#include "os/dos_environment.h"
#include "os/dos_runtime.h"

extern "C" {

void* memcpy(void* to, const void* from, std::size_t size) {
  return dos::copy_bytes(to, from, size);
}
void* memmove(void* to, const void* from, std::size_t size) {
  return dos::move_bytes(to, from, size);
}
void* memset(void* to, int value, std::size_t size) { return dos::fill_bytes(to, value, size); }
void* memchr(const void* bytes, int value, std::size_t size) {
  return const_cast<void*>(dos::find_byte(bytes, value, size));
}
int memcmp(const void* first, const void* second, std::size_t size) {
  return dos::compare_bytes(first, second, size);
}
std::size_t strlen(const char* text) { return dos::text_length(text); }

}  // extern "C"

namespace {

extern "C" unsigned char __psp[];

// Where the PSP keeps the segment of the program's environment.
constexpr std::size_t ENVIRONMENT_SEGMENT_AT = 0x2C;
constexpr std::uint32_t ENVIRONMENT_SIZE = 0x8000;
// What getenv hands back: one value at a time, as the C library's may.
char value_found[ENVIRONMENT_VALUE_SIZE];

// A byte of another segment, through FS, which the compiled code never
// uses.
unsigned char far_byte(std::uint16_t segment, std::uint32_t offset) {
  unsigned char byte;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(byte) : "r"(segment), "r"(offset));
  return byte;
}

}  // namespace

// The value found is copied into the program's segment, where a pointer
// can reach it.
extern "C" char* getenv(const char* name) {
  std::uint16_t segment = static_cast<std::uint16_t>(__psp[ENVIRONMENT_SEGMENT_AT] |
                                                     __psp[ENVIRONMENT_SEGMENT_AT + 1] << 8);
  if (segment == 0) return nullptr;
  auto byte_at = [segment](std::uint32_t offset) { return far_byte(segment, offset); };
  return environment_value(byte_at, ENVIRONMENT_SIZE, name, value_found) ? value_found : nullptr;
}

namespace {

// The few paths and reasons that outgrow a string's own room are all the
// program allocates: a fixed arena, taken from the front. What was freed
// last comes back, which is all a run gives back.
constexpr std::size_t ARENA_SIZE = 2 * 1024;
alignas(4) unsigned char arena[ARENA_SIZE];
std::size_t arena_used = 0;
std::size_t last_block = ARENA_SIZE;

constexpr std::size_t MOST_DESTRUCTORS = 8;
struct Destructor {
  void (*run)(void*);
  void* object;
};
Destructor destructors[MOST_DESTRUCTORS];
std::size_t destructor_count = 0;

}  // namespace

void* operator new(std::size_t size) {
  std::size_t rounded = (size + 3) & ~std::size_t{3};
  if (rounded < size || rounded > ARENA_SIZE - arena_used) dos_fail("Out of memory\r\n");
  last_block = arena_used;
  arena_used += rounded;
  return arena + last_block;
}

void operator delete(void* block) noexcept {
  if (block == arena + last_block) {
    arena_used = last_block;
    last_block = ARENA_SIZE;
  }
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

void run_static_destructors() {
  while (destructor_count > 0) {
    Destructor& last = destructors[--destructor_count];
    last.run(last.object);
  }
}

extern "C" {

void* __dso_handle = nullptr;

int __cxa_atexit(void (*run)(void*), void* object, void*) {
  if (destructor_count == MOST_DESTRUCTORS) return -1;
  destructors[destructor_count++] = {run, object};
  return 0;
}

void __cxa_pure_virtual() { dos_fail("Pure virtual call\r\n"); }

void __assert_fail(const char*, const char*, unsigned int, const char*) {
  dos_fail("Assertion failed\r\n");
}

}  // extern "C"

// Where the library would throw: every one of these is a fault of the
// program, since its paths are bounded and its arena is never exhausted.
namespace std {
void __throw_bad_alloc() { dos_fail("Out of memory\r\n"); }
void __throw_bad_array_new_length() { dos_fail("Out of memory\r\n"); }
void __throw_length_error(const char*) { dos_fail("String too long\r\n"); }
void __throw_logic_error(const char*) { dos_fail("Logic error\r\n"); }
void __throw_out_of_range_fmt(const char*, ...) { dos_fail("Out of range\r\n"); }

// The library keeps these members compiled for the host alone.
template class basic_string<char>;
}  // namespace std
