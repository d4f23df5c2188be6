#ifndef QUIBMAKE_OS_BLOCK_SIZES_H
#define QUIBMAKE_OS_BLOCK_SIZES_H

#include <cstddef>

// How many bytes the program holds at once for reading the question file,
// for composing the database and for collecting standard output. On DOS
// the program, its data and its stack share one 64 KiB segment, so the
// blocks are small; elsewhere they are 64 KiB, which the file systems
// take fastest.
#ifdef QUIBMAKE_OS_DOS
constexpr std::size_t READ_BLOCK_SIZE = 8 * 1024;
constexpr std::size_t WRITE_BLOCK_SIZE = 8 * 1024;
constexpr std::size_t OUTPUT_BUFFER_SIZE = 2 * 1024;
#else
constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t WRITE_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t OUTPUT_BUFFER_SIZE = 64 * 1024;
#endif

#endif
