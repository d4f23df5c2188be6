#ifndef QUIBMAKE_ANKI_PACKAGE_FILE_H
#define QUIBMAKE_ANKI_PACKAGE_FILE_H

#include <cstdint>
#include <string>

#include "anki/package.h"
#include "io/file_system.h"

// A package read from its open file through the file-system seam, at the
// places the zip archive's reader asks for.
class PackageFile final : public PackageBytes {
 public:
  PackageFile(FileSystem& files, ReadingHandle file) : files_(files), file_(file) {}

  bool size(std::uint64_t& size) override;
  long read_at(std::uint64_t offset, unsigned char* block, std::size_t capacity) override;
  std::string failure_reason() const override { return files_.failure_reason(); }

 private:
  FileSystem& files_;
  ReadingHandle file_;
  // Where the next read_block reads; unknown until the first seek.
  std::uint64_t at_ = 0;
  bool at_known_ = false;
};

#endif
