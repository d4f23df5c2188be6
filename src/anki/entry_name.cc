/*
 * Judges an entry name as text alone, first by its start and separators, then by walking its parts
 * and counting the depth.
 */
#include "anki/entry_name.h"

bool climbs_out(std::string_view name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string_view::npos) return true;
  std::size_t colon = name.find(':');
  // "C:x" has no slash, and npos is greater than the colon's place; "a/b:c" passes.
  if (colon != std::string_view::npos && name.find('/') > colon) return true;
  int depth = 0;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") {
      // "x/../../y" goes 1, 0, -1; "a/../b" never drops below 0.
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}
