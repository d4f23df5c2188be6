#ifndef QUIBMAKE_IO_READING_FILE_H
#define QUIBMAKE_IO_READING_FILE_H

#include "io/file_system.h"

// A file open for reading, closed when its owner goes.
class ReadingFile {
 public:
  // Opens `path`; see is_open.
  ReadingFile(FileSystem& files, PathView path)
      : files_(files), file_(files.open_for_reading(path)) {}
  ~ReadingFile() { close(); }
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;

  bool is_open() const { return file_ != ReadingHandle::none; }
  ReadingHandle handle() const { return file_; }
  // Before its owner goes, where the file is done with.
  void close() {
    if (is_open()) files_.close(file_);
    file_ = ReadingHandle::none;
  }

 private:
  FileSystem& files_;
  ReadingHandle file_;
};

#endif
