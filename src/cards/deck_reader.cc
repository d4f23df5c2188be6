#include "cards/deck_reader.h"

#include <cassert>

#include "cards/separators.h"
#include "cards/words.h"

namespace {

constexpr char32_t LINE_FEED = U'\n';
constexpr char32_t QUOTE = U'"';
constexpr char32_t HASH = U'#';
constexpr char32_t COLON = U':';

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

std::u32string trimmed(std::u32string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && is_blank(text[first])) ++first;
  while (end > first && is_blank(text[end - 1])) --end;
  return std::u32string(text.substr(first, end - first));
}

std::size_t line_end(const std::u32string& deck, std::size_t start) {
  std::size_t end = deck.find(LINE_FEED, start);
  return end == std::u32string::npos ? deck.size() : end;
}

// A column number of "#... column:N", counted from 1; 0 when it is none.
std::size_t column_number(const std::u32string& value) {
  std::u32string digits = trimmed(value);
  if (digits.empty() || digits.size() > 6) return 0;
  std::size_t number = 0;
  for (char32_t c : digits) {
    if (c < U'0' || c > U'9') return 0;
    number = number * 10 + (c - U'0');
  }
  return number;
}

// Takes one header line into `headers`; false when the line is none.
bool take_header(std::u32string_view line, DeckHeaders& headers) {
  if (line.empty() || line[0] != HASH) return false;
  std::size_t colon = line.find(COLON);
  if (colon == std::u32string_view::npos) return false;
  std::u32string_view key = line.substr(1, colon - 1);
  std::u32string value(line.substr(colon + 1));
  if (same_word(key, U"separator")) {
    headers.separator = separator_of_header(value);
    return !headers.separator.empty();
  }
  if (same_word(key, U"html")) {
    std::u32string word = trimmed(value);
    if (same_word(word, U"true"))
      headers.html = true;
    else if (same_word(word, U"false"))
      headers.html = false;
    else
      return false;
    return true;
  }
  if (same_word(key, U"columns")) {
    headers.columns = value;
    return true;
  }
  if (same_word(key, U"deck")) {
    headers.deck = trimmed(value);
    return true;
  }
  if (same_word(key, U"notetype") || same_word(key, U"tags")) return true;
  for (std::u32string_view named :
       {U"guid column", U"notetype column", U"deck column", U"tags column"}) {
    if (!same_word(key, named)) continue;
    std::size_t number = column_number(value);
    if (number == 0) return false;
    headers.other_columns.push_back(number - 1);
    return true;
  }
  return false;
}

bool starts_at(const std::u32string& deck, std::size_t place, const std::u32string& part) {
  return deck.compare(place, part.size(), part) == 0;
}

// Reads fields a card a line, a field enclosed in quotes where it starts
// with one that is closed.
class QuotedReader {
 public:
  QuotedReader(const std::u32string& deck, char32_t separator)
      : deck_(deck), separator_(separator) {}

  // The record at `place`, which is left after its line feed.
  DeckRecord record(std::size_t& place) {
    DeckRecord record;
    record.place = place;
    for (;;) {
      SourcedText field;
      if (place < deck_.size() && deck_[place] == QUOTE && closed(place))
        place = quoted(place, field);
      std::size_t end = place;
      while (end < deck_.size() && deck_[end] != separator_ && deck_[end] != LINE_FEED) ++end;
      field.add_run(deck_.data() + place, end - place, place);
      place = end;
      record.fields.push_back(std::move(field));
      if (place < deck_.size() && deck_[place] == separator_) {
        ++place;
        continue;
      }
      if (place < deck_.size()) ++place;  // the line feed
      return record;
    }
  }

 private:
  // Whether the quote at `place` has its closing quote. Once one has none,
  // none after it is taken as opening a field either, so that a deck of
  // stray quotes is still read in one pass.
  bool closed(std::size_t place) {
    if (place > unclosed_from_) return false;
    for (std::size_t k = place + 1; k < deck_.size(); ++k) {
      if (deck_[k] != QUOTE) continue;
      if (k + 1 < deck_.size() && deck_[k + 1] == QUOTE) {
        ++k;
        continue;
      }
      return true;
    }
    unclosed_from_ = place;
    return false;
  }

  // The quoted field at `place` into `field`; gives the place after its
  // closing quote.
  std::size_t quoted(std::size_t place, SourcedText& field) {
    for (std::size_t k = place + 1;; ++k) {
      assert(k < deck_.size() && "a quoted field read has its closing quote");
      if (deck_[k] != QUOTE) {
        field.add(deck_[k], k);
      } else if (k + 1 < deck_.size() && deck_[k + 1] == QUOTE) {
        field.add(QUOTE, k);
        ++k;
      } else {
        return k + 1;
      }
    }
  }

  const std::u32string& deck_;
  char32_t separator_;
  std::size_t unclosed_from_ = std::u32string::npos;
};

// The end of the line at `start` where it holds nothing but blanks, or
// npos: only a blank line is read to its end here.
std::size_t blank_line_end(const std::u32string& deck, std::size_t start) {
  std::size_t k = start;
  while (k < deck.size() && is_blank(deck[k])) ++k;
  return k == deck.size() || deck[k] == LINE_FEED ? k : std::u32string::npos;
}

std::vector<DeckRecord> quoted_records(const std::u32string& deck, std::size_t start,
                                       char32_t separator) {
  std::vector<DeckRecord> records;
  QuotedReader reader(deck, separator);
  for (std::size_t place = start; place < deck.size();) {
    std::size_t end = blank_line_end(deck, place);
    if (end != std::u32string::npos) {
      place = end + 1;
      continue;
    }
    records.push_back(reader.record(place));
  }
  return records;
}

// Text between separators as it stands, no quote taken for anything.
std::vector<DeckRecord> plain_records(const std::u32string& deck, std::size_t start,
                                      const DeckLayout& layout) {
  std::vector<DeckRecord> records;
  const std::u32string& between_cards = layout.card_separator;
  const std::u32string& between_fields = layout.field_separator;
  for (std::size_t place = start; place < deck.size();) {
    std::size_t end = deck.find(between_cards, place);
    if (end == std::u32string::npos) end = deck.size();
    bool blank = true;
    for (std::size_t k = place; k < end && blank; ++k)
      blank = is_blank(deck[k]) || deck[k] == LINE_FEED;
    if (!blank) {
      DeckRecord record;
      record.place = place;
      SourcedText field;
      for (std::size_t k = place; k < end;) {
        if (starts_at(deck, k, between_fields) && k + between_fields.size() <= end) {
          record.fields.push_back(std::move(field));
          field = SourcedText();
          k += between_fields.size();
        } else {
          field.add(deck[k], k);
          ++k;
        }
      }
      record.fields.push_back(std::move(field));
      // A card's first place is where its text starts, past the line feeds
      // of a blank line before it.
      while (record.place < end && deck[record.place] == LINE_FEED) ++record.place;
      records.push_back(std::move(record));
    }
    place = end + between_cards.size();
  }
  return records;
}

// Whether fields may be enclosed in double quotes as RFC 4180 has them: a
// card a line and one character between the fields (CSV, and Anki's
// tab-separated export, which quotes a field that holds a line break).
bool has_quoted_fields(const DeckLayout& layout) {
  return layout.card_separator == U"\n" && layout.field_separator.size() == 1 &&
         layout.field_separator != U"\n";
}

}  // namespace

DeckHeaders read_headers(const std::u32string& deck) {
  DeckHeaders headers;
  std::size_t place = 0;
  while (place < deck.size()) {
    std::size_t end = line_end(deck, place);
    if (!take_header(std::u32string_view(deck).substr(place, end - place), headers)) break;
    place = end < deck.size() ? end + 1 : end;
  }
  headers.cards_start = place;
  return headers;
}

std::vector<DeckRecord> read_records(const std::u32string& deck, std::size_t start,
                                     const DeckLayout& layout) {
  assert(!layout.field_separator.empty() && !layout.card_separator.empty());
  if (has_quoted_fields(layout)) return quoted_records(deck, start, layout.field_separator[0]);
  return plain_records(deck, start, layout);
}

std::vector<std::u32string> split_line(const std::u32string& line, const DeckLayout& layout) {
  std::vector<std::u32string> fields;
  for (const DeckRecord& record : read_records(line, 0, layout)) {
    for (const SourcedText& field : record.fields) fields.push_back(field.characters);
    break;
  }
  return fields;
}

char32_t csv_separator(const std::u32string& deck, std::size_t start) {
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  bool quoted = false;
  for (std::size_t k = start; k < deck.size(); ++k) {
    char32_t c = deck[k];
    if (c == QUOTE) quoted = !quoted;
    if (quoted) continue;
    if (c == LINE_FEED) break;
    if (c == U',') ++commas;
    if (c == U';') ++semicolons;
  }
  return semicolons > commas ? U';' : U',';
}
