#include "cards/deck_detection.h"

#include "cards/deck_characters.h"
#include "cards/deck_reader.h"
#include "cards/words.h"

namespace {

bool ends_with(std::u32string_view name, std::u32string_view ending) {
  return name.size() >= ending.size() &&
         same_word(name.substr(name.size() - ending.size()), ending);
}

}  // namespace

bool looks_like_deck(std::string_view bytes, std::string_view file_name) {
  std::u32string name = deck_characters(file_name).characters;
  if (ends_with(name, U".tsv") || ends_with(name, U".csv")) return true;
  std::u32string characters = deck_characters(bytes).characters;
  if (read_headers(characters, HeaderBlock::every_hash_line).taken_lines > 0) return true;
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
