#ifndef QUIBMAKE_ANKI_ZIP_SOURCE_H
#define QUIBMAKE_ANKI_ZIP_SOURCE_H

#include <zip.h>

#include <cstdint>

#include "anki/package.h"

// What libzip reads a package through: the package's bytes at the places
// that libzip asks for, so that an archive of any size is read as far as
// its directory and its collection, never whole. The source's state is
// owned here and outlives libzip's source, which is told how a read failed.
class ZipSourceState {
 public:
  explicit ZipSourceState(PackageBytes& bytes) : bytes_(bytes) { zip_error_init(&error_); }
  ~ZipSourceState() { zip_error_fini(&error_); }
  ZipSourceState(const ZipSourceState&) = delete;
  ZipSourceState& operator=(const ZipSourceState&) = delete;

  // A source for zip_open_from_source, or null with `error` set.
  zip_source_t* make_source(zip_error_t* error);
  // Whether a read or the size of the package failed, not the archive.
  bool failed() const { return failed_; }

 private:
  static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
  zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t command);

  PackageBytes& bytes_;
  zip_error_t error_;
  std::uint64_t size_ = 0;
  std::uint64_t at_ = 0;
  bool failed_ = false;
};

#endif
