#ifndef QUIBMAKE_IO_REPLACEMENT_H
#define QUIBMAKE_IO_REPLACEMENT_H

#include <cstddef>

#include "io/file_system.h"

// The one owner of a replacement's temporary file, as git's tempfile owns
// its lock file: made for a path, written, then either committed into the
// path's place or, on every other way out of the owner's scope, discarded.
class Replacement {
 public:
  // Creates the temporary file for `path`; see is_open.
  Replacement(FileSystem& files, PathView path, DeviceOutput devices = DeviceOutput::refused)
      : files_(files), file_(files.create_replacement(path, devices, report_)) {}
  ~Replacement() { discard(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // False where the path could not be replaced, and once committed or
  // discarded.
  bool is_open() const { return file_ != ReplacementHandle::none; }
  // False when not every byte could be written; the temporary file stays
  // until the owner goes.
  bool write(const void* bytes, std::size_t size) {
    return is_open() && files_.write(file_, bytes, size);
  }
  // Whether the temporary file shows in `folder`: see FileSystem.
  bool is_in_folder(PathView folder) {
    return is_open() && files_.replacement_is_in_folder(file_, folder);
  }
  // The temporary file takes the path's place. False when it could not:
  // the path is then untouched. Either way nothing is left to discard.
  bool commit() {
    if (!is_open()) return false;
    ReplacementHandle file = file_;
    file_ = ReplacementHandle::none;
    return files_.commit_replacement(file, report_);
  }
  // Removes the temporary file before the owner goes, so that the report
  // can tell whether it stayed.
  void discard() {
    if (!is_open()) return;
    ReplacementHandle file = file_;
    file_ = ReplacementHandle::none;
    files_.discard_replacement(file, report_);
  }
  // What the replacement told so far: see ReplacementReport.
  const ReplacementReport& report() const { return report_; }

 private:
  FileSystem& files_;
  // Before file_, which the constructor fills in through it.
  ReplacementReport report_;
  ReplacementHandle file_;
};

#endif
