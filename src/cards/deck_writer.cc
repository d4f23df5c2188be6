#include "cards/deck_writer.h"

#include <cassert>

#include "text/handheld_characters.h"
#include "text/utf8.h"

namespace {

constexpr char QUOTE = '"';

bool needs_quotes(std::string_view text) {
  return (!text.empty() && (text[0] == QUOTE || text[0] == '#')) ||
         text.substr(0, 5) == "tags:" || text.find_first_of("\t\r\n") != std::string_view::npos;
}

void append_text(std::string& deck, std::string_view text) {
  if (!needs_quotes(text)) {
    deck += text;
    return;
  }
  deck += QUOTE;
  for (char c : text) {
    if (c == QUOTE) deck += QUOTE;
    deck += c;
  }
  deck += QUOTE;
}

std::string utf8_of_record(const DatabaseText& text) {
  std::string utf8;
  utf8.reserve(text.length);
  for (std::size_t k = 0; k < text.length; ++k)
    append_utf8(utf8, handheld_character(text.bytes[k]));
  return utf8;
}

// The name without the line feed that quibmake keeps at its end.
std::string name_of_database(const Database& database) {
  DatabaseText name = database_name(database);
  std::size_t length = 0;
  while (length < name.length && name.bytes[length] != '\n' && name.bytes[length] != '\r')
    ++length;
  return utf8_of_record({name.bytes, length});
}

}  // namespace

void append_card(std::string& deck, std::string_view question, std::string_view answer) {
  append_text(deck, question);
  deck += '\t';
  append_text(deck, answer);
  deck += '\n';
}

std::string deck_of_database(const Database& database) {
  assert(database.refusal == DatabaseRefusal::none);
  std::string deck = "#separator:tab\n#html:false\n#deck:" + name_of_database(database) + "\n";
  int count = record_count(database);
  for (int k = 0; k < count; k += 2) {
    std::string question = utf8_of_record(record_text(database, k));
    std::string answer = k + 1 < count ? utf8_of_record(record_text(database, k + 1)) : "";
    append_card(deck, question, answer);
  }
  return deck;
}
