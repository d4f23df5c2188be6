// The package module's one call: a second WebAssembly module beside the
// page's own, started only when the page is given an Anki package
// (cmake/page.cmake keeps it compressed at the end of the page).

#include <emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "anki/package.h"
#include "web/package_read.h"

namespace {

std::string last_read;

}  // namespace

extern "C" {

// Reads the package with the deck and the two fields chosen ("" for every
// deck and for the templates): what was read, as JSON
// (web/package_read.h), until the next call.
EMSCRIPTEN_KEEPALIVE const char* quibmake_read_package(const char* file_name,
                                                       const unsigned char* bytes,
                                                       std::size_t size, const char* deck,
                                                       const char* question_field,
                                                       const char* answer_field) {
  PackageRead read =
      read_package(std::string_view(reinterpret_cast<const char*>(bytes), size), file_name,
                   {deck, question_field, answer_field});
  last_read = package_read_json(read, file_name);
  return last_read.c_str();
}

}  // extern "C"
