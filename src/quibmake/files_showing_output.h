#ifndef QUIBMAKE_QUIBMAKE_FILES_SHOWING_OUTPUT_H
#define QUIBMAKE_QUIBMAKE_FILES_SHOWING_OUTPUT_H

#include <cstddef>
#include <string>

#include "io/file_system.h"
#include "quibmake/standard_output.h"

// The files as quibmake reads them: each read of a block first shows on a
// terminal what standard output collected, since the read may wait for the
// disk. Every other call goes to `files` as it is.
class FilesShowingOutput final : public FileSystem {
 public:
  FilesShowingOutput(FileSystem& files, StandardOutput& output)
      : files_(files), output_(output) {}
  FilesShowingOutput(const FilesShowingOutput&) = delete;
  FilesShowingOutput& operator=(const FilesShowingOutput&) = delete;

  ReadingHandle open_for_reading(PathView path) override {
    return files_.open_for_reading(path);
  }
  long read_block(ReadingHandle file, unsigned char* block, std::size_t capacity) override {
    output_.show_before_waiting();
    return files_.read_block(file, block, capacity);
  }
  bool seek(ReadingHandle file, std::uint64_t offset) override {
    return files_.seek(file, offset);
  }
  bool identify(ReadingHandle file, FileIdentity& identity) override {
    return files_.identify(file, identity);
  }
  bool is_same_file(ReadingHandle file, PathView path) override {
    return files_.is_same_file(file, path);
  }
  bool is_same_folder(PathView first, PathView second) override {
    return files_.is_same_folder(first, second);
  }
  void close(ReadingHandle file) override { files_.close(file); }
  ReplacementHandle create_replacement(PathView path, DeviceOutput devices,
                                       ReplacementReport& report) override {
    return files_.create_replacement(path, devices, report);
  }
  bool write(ReplacementHandle file, const void* bytes, std::size_t size) override {
    return files_.write(file, bytes, size);
  }
  bool commit_replacement(ReplacementHandle file, ReplacementReport& report) override {
    return files_.commit_replacement(file, report);
  }
  void discard_replacement(ReplacementHandle file, ReplacementReport& report) override {
    files_.discard_replacement(file, report);
  }
  bool replacement_is_in_folder(ReplacementHandle file, PathView folder) override {
    return files_.replacement_is_in_folder(file, folder);
  }
  std::string failure_reason() const override { return files_.failure_reason(); }

 private:
  FileSystem& files_;
  StandardOutput& output_;
};

#endif
