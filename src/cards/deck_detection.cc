#include "cards/deck_detection.h"

#include "cards/deck_characters.h"
#include "cards/deck_reader.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t k = 0; k < ending.size(); ++k)
    if (lower(name[name.size() - ending.size() + k]) != ending[k]) return false;
  return true;
}

}  // namespace

bool looks_like_deck(std::string_view bytes, std::string_view file_name) {
  if (ends_with(file_name, ".tsv") || ends_with(file_name, ".csv")) return true;
  std::u32string characters = deck_characters(bytes).characters;
  if (read_headers(characters).cards_start > 0) return true;
  std::size_t lines = 0;
  std::size_t with_tab = 0;
  for (std::size_t start = 0; start < characters.size();) {
    std::size_t end = characters.find(U'\n', start);
    if (end == std::u32string::npos) end = characters.size();
    if (end > start) {
      ++lines;
      if (characters.substr(start, end - start).find(U'\t') != std::u32string::npos) ++with_tab;
    }
    start = end + 1;
  }
  return lines > 0 && 2 * with_tab > lines;
}

std::string question_file_name(std::string_view database_name) {
  std::string name;
  for (char c : database_name) {
    unsigned char byte = static_cast<unsigned char>(c);
    bool unfit = byte < 0x20 || byte == 0x7F ||
                 std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name += unfit ? '_' : c;
  }
  return name + ".txt";
}
