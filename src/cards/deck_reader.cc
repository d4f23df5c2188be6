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

// A value without the double quotes around it, which Anki keeps but a
// quiz's name reads better without.
std::u32string unquoted(std::u32string value) {
  if (value.size() >= 2 && value.front() == QUOTE && value.back() == QUOTE)
    value = trimmed(std::u32string_view(value).substr(1, value.size() - 2));
  return value;
}

enum class HeaderLine { none, taken, skipped };

// Takes one header line, "#key:value" with the key in any case and both
// trimmed, into `headers`.
HeaderLine take_header(std::u32string_view line, DeckHeaders& headers) {
  if (line.empty() || line[0] != HASH) return HeaderLine::none;
  std::size_t colon = line.find(COLON);
  if (colon == std::u32string_view::npos) return HeaderLine::skipped;
  std::u32string key = trimmed(line.substr(1, colon - 1));
  std::u32string_view raw_value = line.substr(colon + 1);
  std::u32string value = trimmed(raw_value);
  if (same_word(key, U"separator")) {
    std::u32string separator = separator_of_header(value);
    if (separator.empty()) return HeaderLine::skipped;
    headers.separator = separator;
    return HeaderLine::taken;
  }
  if (same_word(key, U"html")) {
    if (same_word(value, U"true"))
      headers.html = true;
    else if (same_word(value, U"false"))
      headers.html = false;
    else
      return HeaderLine::skipped;
    return HeaderLine::taken;
  }
  if (same_word(key, U"columns")) {
    headers.columns = std::u32string(raw_value);
    return HeaderLine::taken;
  }
  if (same_word(key, U"deck")) {
    headers.deck = unquoted(value);
    return HeaderLine::taken;
  }
  if (same_word(key, U"notetype") || same_word(key, U"tags")) return HeaderLine::taken;
  for (std::u32string_view named :
       {U"guid column", U"notetype column", U"deck column", U"tags column"}) {
    if (!same_word(key, named)) continue;
    std::size_t number = column_number(value);
    if (number == 0) return HeaderLine::skipped;
    headers.other_columns.push_back(number - 1);
    return HeaderLine::taken;
  }
  return HeaderLine::skipped;
}

bool starts_at(const std::u32string& deck, std::size_t place, const std::u32string& part) {
  return deck.compare(place, part.size(), part) == 0;
}

// Reads fields a card a line, a field enclosed in quotes where a quote
// opens it and its closing quote ends it: "To be" verbs is text as it
// stands, quotes and all.
class QuotedReader {
 public:
  QuotedReader(const std::u32string& deck, char32_t separator)
      : deck_(deck), separator_(separator) {}

  // The record at `place` into `record`, whose fields' memory is used
  // again from card to card; `place` is left after its line feed.
  void record(std::size_t& place, DeckRecord& record) {
    record.place = place;
    std::size_t fields = 0;
    for (;;) {
      if (fields == record.fields.size()) record.fields.emplace_back();
      SourcedText& field = record.fields[fields++];
      field.clear();
      if (place < deck_.size() && deck_[place] == QUOTE && ends_field(closing_quote(place)))
        place = quoted(place, field);
      std::size_t end = place;
      while (end < deck_.size() && deck_[end] != separator_ && deck_[end] != LINE_FEED) ++end;
      field.add_run(deck_.data() + place, end - place, place);
      place = end;
      if (place < deck_.size() && deck_[place] == separator_) {
        ++place;
        continue;
      }
      if (place < deck_.size()) ++place;  // the line feed
      record.fields.resize(fields);
      return;
    }
  }

 private:
  bool ends_field(std::size_t quote) const {
    if (quote == std::u32string::npos) return false;
    std::size_t next = quote + 1;
    return next == deck_.size() || deck_[next] == separator_ || deck_[next] == LINE_FEED;
  }

  // The quote that closes a field opened by the quote at `place`: the
  // first after it that no quote beside it doubles; npos where none does.
  std::size_t closing_quote(std::size_t place) {
    std::size_t run_end = place + 1;
    while (run_end < deck_.size() && deck_[run_end] == QUOTE) ++run_end;
    if ((run_end - place - 1) % 2 == 1) return run_end - 1;
    return odd_run_last(run_end);
  }

  // The last quote of the first run of an odd number of quotes at or after
  // `from`, which never lies inside a run; npos where there is none. The
  // fields ask with `from` moving forward, and the answer stands until
  // `from` passes it, so that a deck of many quotes is searched once and
  // not once for each field.
  std::size_t odd_run_last(std::size_t from) {
    if (odd_run_known_ && (odd_run_start_ == std::u32string::npos || from <= odd_run_start_))
      return odd_run_last_;
    odd_run_known_ = true;
    for (std::size_t k = deck_.find(QUOTE, from); k != std::u32string::npos;
         k = deck_.find(QUOTE, k)) {
      std::size_t start = k;
      while (k < deck_.size() && deck_[k] == QUOTE) ++k;
      if ((k - start) % 2 == 1) {
        odd_run_start_ = start;
        odd_run_last_ = k - 1;
        return odd_run_last_;
      }
    }
    odd_run_start_ = odd_run_last_ = std::u32string::npos;
    return odd_run_last_;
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
  bool odd_run_known_ = false;
  std::size_t odd_run_start_ = 0;
  std::size_t odd_run_last_ = 0;
};

// The end of the line at `start` where it holds nothing but blanks, or
// npos: only a blank line is read to its end here.
std::size_t blank_line_end(const std::u32string& deck, std::size_t start) {
  std::size_t k = start;
  while (k < deck.size() && is_blank(deck[k])) ++k;
  return k == deck.size() || deck[k] == LINE_FEED ? k : std::u32string::npos;
}

int quoted_records(const std::u32string& deck, std::size_t start, char32_t separator,
                   bool comments, const RecordTaker& take) {
  int comment_lines = 0;
  QuotedReader reader(deck, separator);
  DeckRecord record;
  for (std::size_t place = start; place < deck.size();) {
    if (comments && deck[place] == HASH) {
      ++comment_lines;
      place = line_end(deck, place) + 1;
      continue;
    }
    std::size_t end = blank_line_end(deck, place);
    if (end != std::u32string::npos) {
      place = end + 1;
      continue;
    }
    reader.record(place, record);
    take(record);
  }
  return comment_lines;
}

bool is_blank_text(const SourcedText& text) {
  for (char32_t c : text.characters)
    if (!is_blank(c) && c != LINE_FEED) return false;
  return true;
}

// The text between one separator and the next, as it stands.
std::vector<SourcedText> pieces(const std::u32string& deck, std::size_t start,
                                const std::u32string& separator) {
  std::vector<SourcedText> pieces(1);
  for (std::size_t k = start; k < deck.size();) {
    if (starts_at(deck, k, separator)) {
      pieces.emplace_back();
      k += separator.size();
    } else {
      pieces.back().add(deck[k], k);
      ++k;
    }
  }
  return pieces;
}

// A card's first place is where its text starts, past the line feeds of a
// blank line before it.
std::size_t text_start(const SourcedText& first, std::size_t place) {
  for (std::size_t k = 0; k < first.characters.size() && first.characters[k] == LINE_FEED; ++k)
    place = first.places[k] + 1;
  return place;
}

// Text between separators as it stands, no quote taken for anything.
void plain_records(const std::u32string& deck, std::size_t start, const DeckLayout& layout,
                   const RecordTaker& take) {
  if (layout.field_separator == layout.card_separator) {
    // Question, answer, question...: as Quizlet exports with one character
    // chosen for both.
    std::vector<SourcedText> texts = pieces(deck, start, layout.card_separator);
    for (std::size_t k = 0; k < texts.size(); k += 2) {
      DeckRecord record;
      record.fields.push_back(std::move(texts[k]));
      if (k + 1 < texts.size()) record.fields.push_back(std::move(texts[k + 1]));
      bool blank = true;
      for (const SourcedText& field : record.fields) blank = blank && is_blank_text(field);
      if (blank) continue;
      const SourcedText& first = record.fields[0];
      record.place = text_start(first, first.empty() ? deck.size() : first.places[0]);
      take(record);
    }
    return;
  }
  for (const SourcedText& card : pieces(deck, start, layout.card_separator)) {
    if (is_blank_text(card)) continue;
    DeckRecord record;
    record.place = text_start(card, card.places[0]);
    SourcedText field;
    const std::u32string& between = layout.field_separator;
    for (std::size_t k = 0; k < card.characters.size();) {
      if (card.characters.compare(k, between.size(), between) == 0) {
        record.fields.push_back(std::move(field));
        field = SourcedText();
        k += between.size();
      } else {
        field.add(card.characters[k], card.places[k]);
        ++k;
      }
    }
    record.fields.push_back(std::move(field));
    take(record);
  }
}

// Whether fields may be enclosed in double quotes as RFC 4180 has them: a
// card a line and one character between the fields (CSV, and Anki's
// tab-separated export, which quotes a field that holds a line break).
bool has_quoted_fields(const DeckLayout& layout) {
  return layout.card_separator == U"\n" && layout.field_separator.size() == 1 &&
         layout.field_separator != U"\n";
}

}  // namespace

DeckHeaders read_headers(const std::u32string& deck, HeaderBlock block) {
  DeckHeaders headers;
  std::size_t place = 0;
  while (place < deck.size()) {
    std::size_t end = line_end(deck, place);
    HeaderLine line = take_header(std::u32string_view(deck).substr(place, end - place), headers);
    if (line == HeaderLine::none ||
        (line == HeaderLine::skipped && block == HeaderBlock::known_lines))
      break;
    ++(line == HeaderLine::taken ? headers.taken_lines : headers.skipped_lines);
    place = end < deck.size() ? end + 1 : end;
  }
  headers.cards_start = place;
  return headers;
}

int read_records(const std::u32string& deck, std::size_t start, const DeckLayout& layout,
                 const RecordTaker& take) {
  assert(!layout.field_separator.empty() && !layout.card_separator.empty());
  if (has_quoted_fields(layout))
    return quoted_records(deck, start, layout.field_separator[0], layout.comments, take);
  plain_records(deck, start, layout, take);
  return 0;
}

std::vector<std::u32string> split_line(const std::u32string& line, const DeckLayout& layout) {
  std::vector<std::u32string> fields;
  DeckLayout one_line = layout;
  one_line.comments = false;
  bool first = true;
  read_records(line, 0, one_line, [&](DeckRecord& record) {
    if (!first) return;
    first = false;
    for (SourcedText& field : record.fields) fields.push_back(std::move(field.characters));
  });
  return fields;
}

char32_t csv_separator(const std::u32string& deck, std::size_t start) {
  // The first card's line, past comments and blank lines.
  while (start < deck.size() && (deck[start] == HASH || deck[start] == LINE_FEED))
    start = line_end(deck, start) + 1;
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  std::size_t pipes = 0;
  bool quoted = false;
  for (std::size_t k = start; k < deck.size(); ++k) {
    char32_t c = deck[k];
    if (c == QUOTE) quoted = !quoted;
    if (quoted) continue;
    if (c == LINE_FEED) break;
    if (c == U',') ++commas;
    if (c == U';') ++semicolons;
    if (c == U'|') ++pipes;
  }
  if (commas == 0 && semicolons == 0 && pipes > 0) return U'|';
  return semicolons > commas ? U';' : U',';
}
