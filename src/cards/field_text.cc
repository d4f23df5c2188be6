#include "cards/field_text.h"

#include <string_view>

#include "cards/character_references.h"
#include "cards/forward_search.h"
#include "cards/words.h"

namespace {

constexpr char32_t BLANK = U' ';
constexpr char32_t NO_BREAK_SPACE = 0xA0;
constexpr std::u32string_view SOUND = U"[sound:";

bool is_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

enum class TagKind { none, blank, media, dropped };

// The searches of one field's scan, each moving forward with it.
struct FieldSearches {
  explicit FieldSearches(std::u32string_view text)
      : tag_end(text, U">"),
        comment_end(text, U"-->"),
        sound_end(text, U"]"),
        line_feed(text, U"\n") {}
  ForwardSearch tag_end;
  ForwardSearch comment_end;
  ForwardSearch sound_end;
  ForwardSearch line_feed;
};

// The tag at `k`: its length with its '>' and what it becomes, or
// TagKind::none where no tag starts there (a '<' that stands for itself,
// as in "3 < 4").
TagKind tag_at(std::u32string_view text, std::size_t k, FieldSearches& searches,
               std::size_t& length) {
  if (text.size() - k < 3 || text[k] != U'<') return TagKind::none;
  if (text.substr(k, 4) == U"<!--") {
    std::size_t end = searches.comment_end.from(k + 4);
    if (end == std::u32string_view::npos) return TagKind::none;
    length = end + 3 - k;
    return TagKind::dropped;
  }
  std::size_t first = text[k + 1] == U'/' ? k + 2 : k + 1;
  if (first >= text.size() || !(is_letter(text[first]) || (text[first] == U'!' && first == k + 1)))
    return TagKind::none;
  std::size_t end = searches.tag_end.from(first);
  if (end == std::u32string_view::npos) return TagKind::none;
  length = end + 1 - k;
  std::size_t name_end = first;
  while (name_end < end && (is_letter(text[name_end]) || is_digit(text[name_end]))) ++name_end;
  std::u32string_view name = text.substr(first, name_end - first);
  static constexpr std::u32string_view BLOCKS[] = {U"br", U"div", U"p",  U"li", U"ul", U"ol", U"tr",
                                                   U"h1", U"h2",  U"h3", U"h4", U"h5", U"h6"};
  if (same_word(name, U"img")) return TagKind::media;
  for (std::u32string_view block : BLOCKS)
    if (same_word(name, block)) return TagKind::blank;
  return TagKind::dropped;
}

// The length of "[sound:...]" at `k`, 0 where none stands: it ends at the
// first ']', on the same line.
std::size_t sound_at(std::u32string_view text, std::size_t k, FieldSearches& searches) {
  if (text.substr(k, SOUND.size()) != SOUND) return 0;
  std::size_t end = searches.sound_end.from(k + SOUND.size());
  if (end == std::u32string_view::npos) return 0;
  if (searches.line_feed.from(k + SOUND.size()) < end) return 0;
  return end + 1 - k;
}

// Only these begin what is read for more than itself: a sound, a tag, a
// character reference.
bool begins_markup(char32_t c) { return c == U'[' || c == U'<' || c == U'&'; }

bool is_space(char32_t c) { return c == BLANK || c == U'\t' || c == U'\n' || c == U'\r'; }

// The alt text of an <img ...> tag, from its '<' to its '>', with its
// character references decoded; empty where it has none.
std::u32string alt_text(std::u32string_view tag) {
  for (std::size_t k = 1; k + 3 < tag.size(); ++k) {
    bool named = is_space(tag[k - 1]) && ascii_lower(tag[k]) == U'a' &&
                 ascii_lower(tag[k + 1]) == U'l' && ascii_lower(tag[k + 2]) == U't';
    if (!named) continue;
    std::size_t n = k + 3;
    while (n < tag.size() && is_space(tag[n])) ++n;
    if (n == tag.size() || tag[n] != U'=') continue;
    ++n;
    while (n < tag.size() && is_space(tag[n])) ++n;
    char32_t quote = n < tag.size() && (tag[n] == U'"' || tag[n] == U'\'') ? tag[n] : 0;
    if (quote) ++n;
    std::u32string alt;
    while (n < tag.size() && tag[n] != U'>' &&
           (quote ? tag[n] != quote : !is_space(tag[n]) && tag[n] != U'/')) {
      char32_t character;
      std::size_t length = tag[n] == U'&' ? character_reference(tag.substr(n), character) : 0;
      alt += length > 0 ? character : tag[n];
      n += length > 0 ? length : 1;
    }
    return alt;
  }
  return {};
}

// Blanks for line breaks and tabs, one for each run, none at either end:
// in place, as the line is never longer than the text.
void make_one_line(SourcedText& text, FieldChanges& changes) {
  std::size_t kept = 0;
  bool blank_pending = false;
  bool break_pending = false;
  std::size_t blank_place = 0;
  for (std::size_t k = 0; k < text.characters.size(); ++k) {
    char32_t c = text.characters[k];
    std::size_t place = text.places[k];
    if (is_space(c)) {
      if (!blank_pending) blank_place = place;
      blank_pending = kept > 0;
      break_pending = break_pending || c == U'\n' || c == U'\r';
      continue;
    }
    if (blank_pending) {
      text.characters[kept] = BLANK;
      text.places[kept] = blank_place;
      ++kept;
      // A break at either end is no line joined to another.
      if (break_pending) changes.lines_joined = true;
    }
    blank_pending = false;
    break_pending = false;
    text.characters[kept] = c;
    text.places[kept] = place;
    ++kept;
  }
  text.characters.resize(kept);
  text.places.resize(kept);
}

}  // namespace

SourcedText trimmed_line(const SourcedText& text, FieldChanges& changes) {
  SourcedText line = text;
  make_one_line(line, changes);
  return line;
}

bool holds_html(const SourcedText& field) {
  std::u32string_view text = field.characters;
  FieldSearches searches(text);
  for (std::size_t k = 0; k < text.size(); ++k) {
    std::size_t length = 0;
    char32_t character;
    if (text[k] == U'<' && tag_at(text, k, searches, length) != TagKind::none) return true;
    if (text[k] == U'&' && character_reference(text.substr(k), character) > 0) return true;
  }
  return false;
}

SourcedText field_line(const SourcedText& field, FieldHtml html, FieldChanges& changes) {
  if (html == FieldHtml::never) {
    SourcedText line = field;
    for (char32_t& c : line.characters) {
      if (c != U'\n') continue;
      c = BLANK;
      changes.lines_joined = true;
    }
    return line;
  }
  bool is_html = html == FieldHtml::always || (html == FieldHtml::where_found && holds_html(field));
  std::u32string_view text = field.characters;
  SourcedText plain;
  plain.reserve(text.size());
  FieldSearches searches(text);
  for (std::size_t k = 0; k < text.size();) {
    // Only these begin what is read for more than itself.
    std::size_t run_end = k;
    while (run_end < text.size() && !begins_markup(text[run_end])) ++run_end;
    if (run_end > k) {
      plain.add_part(field, k, run_end);
      k = run_end;
      continue;
    }
    std::u32string_view rest = text.substr(k);
    std::size_t place = field.places[k];
    if (std::size_t sound = sound_at(text, k, searches)) {
      ++changes.media_dropped;
      k += sound;
      continue;
    }
    std::size_t length = 0;
    TagKind tag = is_html ? tag_at(text, k, searches, length) : TagKind::none;
    if (tag != TagKind::none) {
      changes.html_removed = true;
      // A picture's alt text says what it shows, in brackets.
      std::u32string alt = tag == TagKind::media ? alt_text(text.substr(k, length)) : U"";
      if (tag == TagKind::media && alt.empty()) ++changes.media_dropped;
      if (!alt.empty()) {
        plain.add(U'[', place);
        for (char32_t c : alt) plain.add(c, place);
        plain.add(U']', place);
      }
      if (tag == TagKind::blank) plain.add(BLANK, place);
      k += length;
      continue;
    }
    char32_t character;
    length = is_html ? character_reference(rest, character) : 0;
    if (length > 0) {
      changes.html_removed = true;
      plain.add(character == NO_BREAK_SPACE ? BLANK : character, place);
      k += length;
      continue;
    }
    plain.add(text[k], place);
    ++k;
  }
  make_one_line(plain, changes);
  // A card keeps its line to the end, in no more memory than the line
  // takes: far less than a field of markup.
  plain.shrink_to_fit();
  return plain;
}
