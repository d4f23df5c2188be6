#include "cards/deck_writer.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "text/handheld_characters.h"
#include "text/utf8.h"

namespace {

constexpr char QUOTE = '"';

bool holds(std::string_view text, char byte) {
  return std::memchr(text.data(), byte, text.size()) != nullptr;
}

bool needs_quotes(std::string_view text) {
  return (!text.empty() && (text[0] == QUOTE || text[0] == '#')) ||
         text.substr(0, 5) == "tags:" || holds(text, '\t') || holds(text, '\r') ||
         holds(text, '\n');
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

// The first byte from `bytes` on that is not ASCII, or `end`: eight bytes
// at a time, as a record is mostly ASCII.
const unsigned char* first_not_ascii(const unsigned char* bytes, const unsigned char* end) {
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
  for (; end - bytes >= 8; bytes += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes, sizeof eight);
    if ((eight & HIGH_BITS) != 0) break;
  }
  while (bytes < end && *bytes < 0x80) ++bytes;
  return bytes;
}

// An ASCII byte is the same character in UTF-8: each run of them goes in
// whole, and only the bytes between runs are converted.
std::string utf8_of_record(const DatabaseText& text) {
  std::string utf8;
  utf8.reserve(text.length);
  const unsigned char* end = text.bytes + text.length;
  for (const unsigned char* bytes = text.bytes; bytes < end; ++bytes) {
    const unsigned char* run_end = first_not_ascii(bytes, end);
    utf8.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(run_end - bytes));
    bytes = run_end;
    if (bytes == end) break;
    append_utf8(utf8, handheld_character(*bytes));
  }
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

namespace {

// The deck of the database into `deck`; where `part` is given, handed to
// it whenever DECK_PART bytes have gathered, and at the end.
void append_deck(const Database& database, std::string& deck,
                 const std::function<void(std::string_view)>* part) {
  assert(database.refusal == DatabaseRefusal::none);
  deck += "#separator:tab\n#html:false\n#deck:" + name_of_database(database) + "\n";
  int count = record_count(database);
  for (int k = 0; k < count; k += 2) {
    std::string question = utf8_of_record(record_text(database, k));
    std::string answer = k + 1 < count ? utf8_of_record(record_text(database, k + 1)) : "";
    append_card(deck, question, answer);
    if (part != nullptr && deck.size() >= DECK_PART) {
      (*part)(deck);
      deck.clear();
    }
  }
  if (part != nullptr) (*part)(deck);
}

}  // namespace

std::string deck_of_database(const Database& database) {
  // About its size: a record's prefix and zero byte take about what the
  // tab or line feed, and the odd character of two or three bytes, add.
  std::string deck;
  deck.reserve(database.size);
  append_deck(database, deck, nullptr);
  return deck;
}

void deck_of_database_in_parts(const Database& database,
                               const std::function<void(std::string_view part)>& part) {
  std::string deck;
  // A part and the card that passes it; a longer card makes it grow.
  deck.reserve(2 * DECK_PART);
  append_deck(database, deck, &part);
}
