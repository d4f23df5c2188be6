#include "cards/deck_characters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/composition.h"
#include "text/handheld_characters.h"
#include "text/utf16_detection.h"
#include "text/utf8.h"

namespace {

constexpr char32_t LINE_FEED = U'\n';
constexpr char32_t CARRIAGE_RETURN = U'\r';
constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t FIRST_COMBINING_MARK = 0x0300;
constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
constexpr std::string_view UTF16_LITTLE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16_BIG_MARK = "\xFE\xFF";

bool starts_with(std::string_view bytes, std::string_view start) {
  return bytes.substr(0, start.size()) == start;
}

constexpr std::uint64_t ONE_BITS = 0x0101010101010101u;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;

// Whether one of eight ASCII bytes is a carriage return.
bool holds_carriage_return(std::uint64_t eight) {
  std::uint64_t zero_there = eight ^ (ONE_BITS * CARRIAGE_RETURN);
  return ((zero_there - ONE_BITS) & ~zero_there & HIGH_BITS) != 0;
}

// The characters of well-formed UTF-8, or false. Each goes into a place
// made beforehand: there are no more characters than bytes. `untidy` is
// where the first carriage return or character that may be a mark stands
// (or a little before), npos where none does.
bool read_utf8(std::string_view bytes, std::u32string& characters, std::size_t& untidy) {
  characters.resize(bytes.size());
  char32_t* const first = &characters[0];
  char32_t* out = first;
  untidy = std::u32string::npos;
  auto note = [&](bool may_change) {
    if (may_change && untidy == std::u32string::npos)
      untidy = static_cast<std::size_t>(out - first);
  };
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t k = 0; k < bytes.size();) {
    // ASCII, most of a deck, is its own character: eight bytes at a time
    // where eight are ASCII.
    std::uint64_t eight = HIGH_BITS;
    if (bytes.size() - k >= 8) std::memcpy(&eight, in + k, sizeof eight);
    if ((eight & HIGH_BITS) == 0) {
      note(holds_carriage_return(eight));
      for (int n = 0; n < 8; ++n) out[n] = in[k + n];
      out += 8;
      k += 8;
      continue;
    }
    if (in[k] < 0x80) {
      note(in[k] == CARRIAGE_RETURN);
      *out++ = in[k++];
      continue;
    }
    char32_t code;
    std::size_t length = utf8_character(in, bytes.size(), k, code);
    if (length == 0) return false;
    note(code >= FIRST_COMBINING_MARK);
    *out++ = code;
    k += length;
  }
  characters.resize(static_cast<std::size_t>(out - first));
  return true;
}

// UTF-16 in either order; a lone surrogate or a byte left over becomes
// U+FFFD.
std::u32string read_utf16(std::string_view bytes, bool big_endian) {
  std::u32string characters;
  characters.reserve(bytes.size() / 2);
  auto unit = [&](std::size_t k) -> char32_t {
    unsigned first = static_cast<unsigned char>(bytes[k]);
    unsigned second = static_cast<unsigned char>(bytes[k + 1]);
    return big_endian ? first << 8 | second : second << 8 | first;
  };
  std::size_t k = 0;
  for (; k + 1 < bytes.size(); k += 2) {
    char32_t code = unit(k);
    bool high = code >= 0xD800 && code <= 0xDBFF;
    bool low = code >= 0xDC00 && code <= 0xDFFF;
    if (high && k + 3 < bytes.size()) {
      char32_t next = unit(k + 2);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        characters += 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
        k += 2;
        continue;
      }
    }
    characters += high || low ? REPLACEMENT : code;
  }
  if (k < bytes.size()) characters += REPLACEMENT;
  return characters;
}

std::u32string read_handheld(std::string_view bytes) {
  std::u32string characters;
  characters.reserve(bytes.size());
  for (char byte : bytes) characters += handheld_character(static_cast<unsigned char>(byte));
  return characters;
}

// The first carriage return or character that may be a mark: before it,
// tidy changes nothing, and most decks are that to their end.
std::size_t first_untidy(const std::u32string& characters) {
  std::size_t k = 0;
  while (k < characters.size() && characters[k] != CARRIAGE_RETURN &&
         characters[k] < FIRST_COMBINING_MARK)
    ++k;
  return k;
}

// Line ends become line feeds, and a letter with its mark the one letter,
// from `untidy` on (as first_untidy finds it, or before): in place, as
// there are never more characters than were read.
void tidy(std::u32string& characters, std::size_t untidy) {
  std::size_t k = std::min(untidy, characters.size());
  std::size_t kept = k;
  for (; k < characters.size(); ++k) {
    char32_t code = characters[k];
    if (code == CARRIAGE_RETURN) {
      if (k + 1 < characters.size() && characters[k + 1] == LINE_FEED) ++k;
      code = LINE_FEED;
    }
    // Only a combining mark, U+0300 or above, is taken into a letter.
    if (kept > 0 && code >= FIRST_COMBINING_MARK) {
      char32_t composed = composed_letter(characters[kept - 1], code);
      if (composed != NO_COMPOSED_LETTER) {
        characters[kept - 1] = composed;
        continue;
      }
    }
    characters[kept++] = code;
  }
  characters.resize(kept);
}

}  // namespace

DeckCharacters deck_characters(std::string_view bytes) {
  DeckCharacters deck;
  std::u32string read;
  std::size_t untidy = 0;
  if (starts_with(bytes, UTF16_LITTLE_MARK) || starts_with(bytes, UTF16_BIG_MARK)) {
    deck.encoding = DeckEncoding::utf16;
    read = read_utf16(bytes.substr(2), starts_with(bytes, UTF16_BIG_MARK));
    untidy = first_untidy(read);
  } else if (Utf16Order order = utf16_without_mark(bytes); order != Utf16Order::none) {
    deck.encoding = DeckEncoding::utf16;
    read = read_utf16(bytes, order == Utf16Order::big_endian);
    untidy = first_untidy(read);
  } else {
    std::string_view text = starts_with(bytes, UTF8_MARK) ? bytes.substr(3) : bytes;
    if (!read_utf8(text, read, untidy)) {
      deck.encoding = DeckEncoding::handheld;
      read = read_handheld(bytes);
      untidy = first_untidy(read);
    }
  }
  tidy(read, untidy);
  deck.characters = std::move(read);
  return deck;
}
