#ifndef QUIBMAKE_FILE_SYSTEM_H
#define QUIBMAKE_FILE_SYSTEM_H

#include <cstddef>

// Every disk access of the conversion goes through this seam: the program
// runs on the operating system's files, the tests on files in memory that
// can fail any call on purpose or change between the two passes.

using FileHandle = int;
constexpr FileHandle NO_FILE = -1;

// What read_block gives back when the read itself failed (not the end).
constexpr long READ_FAILED = -1;

struct FileSystem {
  virtual ~FileSystem() = default;

  // NO_FILE when the file cannot be opened.
  virtual FileHandle open_for_reading(const char* path) = 0;
  // The number of bytes read into `block`, 0 at the end, READ_FAILED.
  virtual long read_block(FileHandle file, unsigned char* block,
                          std::size_t capacity) = 0;
  virtual bool is_directory(FileHandle file) = 0;
  // Whether `path` names the very file that `file` has open, through a
  // link or a different spelling included. False when `path` does not exist.
  virtual bool is_same_file(FileHandle file, const char* path) = 0;

  // Creates the file or cuts it to length zero; NO_FILE when it cannot.
  virtual FileHandle create_for_writing(const char* path) = 0;
  // False when not every byte could be written.
  virtual bool write(FileHandle file, const void* bytes, std::size_t size) = 0;

  // False when bytes still held for the file could not be written.
  virtual bool close(FileHandle file) = 0;
};

#endif
