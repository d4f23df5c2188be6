#ifndef QUIBMAKE_OS_DOS_BYTES_H
#define QUIBMAKE_OS_DOS_BYTES_H

#include <cstddef>

// The byte functions of the C library, which the DOS program brings along
// itself: there is no DOS C library to link. dos_runtime.cc gives them
// their C names there; here they have their own, so that the native tests
// can call them beside the host's.
namespace dos {

void* copy_bytes(void* to, const void* from, std::size_t size);
// Also where the two overlap.
void* move_bytes(void* to, const void* from, std::size_t size);
void* fill_bytes(void* to, int value, std::size_t size);
const void* find_byte(const void* bytes, int value, std::size_t size);
int compare_bytes(const void* first, const void* second, std::size_t size);
std::size_t text_length(const char* text);

}  // namespace dos

#endif
