#ifndef QUIBMAKE_APP_PLATFORM_H
#define QUIBMAKE_APP_PLATFORM_H

#include <cstddef>

#include "console.h"
#include "file_system.h"

// The program's files on the operating system. The database file's bytes
// are collected and handed to the system in large writes.
class OsFileSystem final : public FileSystem {
 public:
  OsFileSystem() = default;
  OsFileSystem(const OsFileSystem&) = delete;
  OsFileSystem& operator=(const OsFileSystem&) = delete;

  FileHandle open_for_reading(const char* path) override;
  long read_block(FileHandle file, unsigned char* block,
                  std::size_t capacity) override;
  bool is_directory(FileHandle file) override;
  bool is_same_file(FileHandle file, const char* path) override;
  FileHandle create_for_writing(const char* path) override;
  bool write(FileHandle file, const void* bytes, std::size_t size) override;
  bool close(FileHandle file) override;

 private:
  bool flush_output();

  static constexpr std::size_t OUTPUT_BUFFER_SIZE = 64 * 1024;
  FileHandle output_file_ = NO_FILE;
  bool output_failed_ = false;
  std::size_t output_used_ = 0;
  unsigned char output_[OUTPUT_BUFFER_SIZE];
};

// Standard output: collected in a buffer and written when it fills, or at
// once after every print when it is a terminal, so that a console shows
// each text before the program waits.
class StandardOutput final : public Console {
 public:
  StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void write(const char* text, std::size_t size) override;
  void flush();

 private:
  static constexpr std::size_t BUFFER_SIZE = 4096;
  bool immediate_;
  std::size_t used_ = 0;
  char buffer_[BUFFER_SIZE];
};

// Runs first: makes sure no file the program opens takes the place of a
// closed standard stream, and that standard output going away does not end
// the program.
void prepare_standard_streams();

// Takes one character from standard input, or returns at once when there
// is none to come.
void wait_for_key();

#endif
