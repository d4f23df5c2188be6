#ifndef QUIBMAKE_TESTS_SUPPORT_ZIP_BYTES_H
#define QUIBMAKE_TESTS_SUPPORT_ZIP_BYTES_H

#include <zip.h>

#include <string>
#include <string_view>

// A zip archive in memory of one entry, stored as it stands, made with
// libzip: the unit tests' and the fuzzer's packages.
inline std::string zip_of(const char* name, std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_file_add(archive, name, zip_source_buffer(archive, bytes.data(), bytes.size(), 0), 0);
  zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0);
  zip_close(archive);
  zip_stat_t stat;
  zip_source_stat(buffer, &stat);
  std::string zip(static_cast<std::size_t>(stat.size), '\0');
  zip_source_open(buffer);
  zip_source_read(buffer, &zip[0], zip.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return zip;
}

#endif
