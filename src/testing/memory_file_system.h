#ifndef QUIBMAKE_TESTING_MEMORY_FILE_SYSTEM_H
#define QUIBMAKE_TESTING_MEMORY_FILE_SYSTEM_H

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "file_system.h"

// Files held in memory, for tests and fuzzing. Any call can be made to fail
// by its number, reads can be cut into small pieces, and a hook runs before
// every opening for reading, where a test can change the question file
// between the passes.
class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> directories;
  // Further names for a file, as hard or symbolic links give.
  std::map<std::string, std::string> links;

  // The most bytes one read_block hands over.
  std::size_t read_limit = static_cast<std::size_t>(-1);

  // The number, counted from 1, of the call of each kind that fails; 0 for
  // none.
  int failing_open_for_reading = 0;
  int failing_read = 0;
  int failing_create = 0;
  int failing_write = 0;
  int failing_close = 0;

  // Runs before each open_for_reading with its number, counted from 1.
  std::function<void(int)> before_open_for_reading;

  // How many calls of each kind were made.
  int opens_for_reading = 0;
  int reads = 0;
  int creates = 0;
  int writes = 0;
  int closes = 0;

  int files_open() const;

  FileHandle open_for_reading(const char* path) override;
  long read_block(FileHandle file, unsigned char* block,
                  std::size_t capacity) override;
  bool is_directory(FileHandle file) override;
  bool is_same_file(FileHandle file, const char* path) override;
  FileHandle create_for_writing(const char* path) override;
  bool write(FileHandle file, const void* bytes, std::size_t size) override;
  bool close(FileHandle file) override;

 private:
  struct OpenFile {
    std::string path;
    std::size_t position = 0;
    bool open = true;
  };
  std::string resolve(const std::string& path) const;
  OpenFile* find(FileHandle file);

  std::vector<OpenFile> open_files_;
};

// A console that keeps what is printed.
struct StringConsole final : Console {
  std::string text;
  void write(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
  }
};

#endif
