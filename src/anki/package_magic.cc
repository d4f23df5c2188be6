#include "anki/package.h"

// A zip archive begins with its first entry's local header; an empty one,
// which holds no collection either, with its end record.
bool looks_like_package(std::string_view bytes) {
  return bytes.substr(0, 4) == std::string_view("PK\3\4", 4) ||
         bytes.substr(0, 4) == std::string_view("PK\5\6", 4);
}
