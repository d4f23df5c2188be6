/*
 * Answers the commands of libzip's source callback from a PackageBytes. make_source takes the size
 * first, since stat and seeking rest on it; libzip then reaches answer through the static call,
 * with this object as its state. Opening, reading and seeking share the place at_, and error_
 * holds a failure until libzip fetches it.
 */
#include "anki/zip_source.h"

#include <climits>

zip_source_t* ZipSourceState::make_source(zip_error_t* error) {
  if (!bytes_.size(size_)) {
    failed_ = true;
    zip_error_set(error, ZIP_ER_READ, 0);
    return nullptr;
  }
  return zip_source_function_create(&ZipSourceState::call, this, error);
}

zip_int64_t ZipSourceState::call(void* state, void* data, zip_uint64_t length,
                                 zip_source_cmd_t command) {
  return static_cast<ZipSourceState*>(state)->answer(data, length, command);
}

zip_int64_t ZipSourceState::answer(void* data, zip_uint64_t length, zip_source_cmd_t command) {
  switch (command) {
    case ZIP_SOURCE_OPEN:
      at_ = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      // Keeps the count within long, the type in which read_at returns it.
      std::size_t want = length > LONG_MAX ? LONG_MAX : static_cast<std::size_t>(length);
      long got = bytes_.read_at(at_, static_cast<unsigned char*>(data), want);
      if (got < 0) {
        failed_ = true;
        zip_error_set(&error_, ZIP_ER_READ, 0);
        return -1;
      }
      at_ += static_cast<std::uint64_t>(got);
      return got;
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
      if (stat == nullptr) return -1;
      zip_stat_init(stat);
      stat->size = size_;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof *stat;
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&error_, data, length);
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_SEEK: {
      // A target before the start or past size_ gives -1 and sets error_, and at_ stays as it was.
      zip_int64_t to = zip_source_seek_compute_offset(at_, size_, data, length, &error_);
      if (to < 0) return -1;
      at_ = static_cast<std::uint64_t>(to);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(at_);
    case ZIP_SOURCE_SUPPORTS:
      // Keep this list in step with the cases above; -1 ends it.
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}
