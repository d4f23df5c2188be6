#include "cards/deck.h"

#include <algorithm>
#include <unordered_set>

#include "cards/cloze.h"
#include "cards/field_text.h"
#include "cards/separators.h"
#include "cards/words.h"
#include "display/display.h"
#include "quiz_limits.h"

namespace {

constexpr std::u32string_view PASTED_NAME = U"Flashcards";
// The name's characters before its line feed, each a byte of the handheld.
constexpr std::size_t NAME_CHARACTERS = MAX_NAME_LENGTH - 1;

std::u32string characters_of_utf8(std::string_view text) {
  return deck_characters(text).characters;
}

bool ends_with_csv(std::u32string_view name) {
  return name.size() >= 4 && same_word(name.substr(name.size() - 4), U".csv");
}

// The file's name alone, either separator taken.
std::u32string_view base_name(std::u32string_view path) {
  std::size_t slash = path.find_last_of(U"/\\");
  return slash == std::u32string_view::npos ? path : path.substr(slash + 1);
}

std::u32string one_line_trimmed(std::u32string_view text) {
  SourcedText raw;
  for (char32_t c : text) raw.add(c, 0);
  FieldChanges ignored;
  return field_line(raw, FieldHtml::never, ignored).characters;
}

std::u32string database_name(const DeckHeaders& headers, std::u32string_view file_name) {
  std::u32string name;
  if (headers.deck) {
    std::size_t last = headers.deck->rfind(U"::");
    name = one_line_trimmed(last == std::u32string::npos
                                ? std::u32string_view(*headers.deck)
                                : std::u32string_view(*headers.deck).substr(last + 2));
  }
  if (name.empty()) {
    std::u32string_view file = base_name(file_name);
    std::size_t dot = file.rfind(U'.');
    if (dot != std::u32string_view::npos && dot > 0) file = file.substr(0, dot);
    name = one_line_trimmed(file);
  }
  if (name.empty()) name = PASTED_NAME;
  if (name.size() > NAME_CHARACTERS) name.resize(NAME_CHARACTERS);
  while (!name.empty() && name.back() == U' ') name.pop_back();
  return name;
}

DeckLayout layout_of(const DeckCharacters& text, const DeckHeaders& headers,
                     std::u32string_view file_name, const DeckOptions& options) {
  DeckLayout layout;
  if (!options.field_separator.empty())
    layout.field_separator = separator_of_typed(options.field_separator);
  else if (!headers.separator.empty())
    layout.field_separator = headers.separator;
  else if (ends_with_csv(file_name))
    layout.field_separator = std::u32string(1, csv_separator(text.characters, headers.cards_start));
  if (!options.card_separator.empty())
    layout.card_separator = separator_of_typed(options.card_separator);
  if (layout.field_separator.empty()) layout.field_separator = U"\t";
  if (layout.card_separator.empty()) layout.card_separator = U"\n";
  return layout;
}

// `headers.other_columns` in order, as read_deck sorts them.
bool is_other_column(const DeckHeaders& headers, std::size_t column) {
  return std::binary_search(headers.other_columns.begin(), headers.other_columns.end(), column);
}

// Which columns hold the question and the answer.
struct Sides {
  std::size_t question = 0;
  std::size_t answer = 1;
};

Sides sides_of(const DeckHeaders& headers, const std::vector<std::u32string>& names) {
  Sides sides;
  auto named = [&](std::u32string_view word) {
    for (std::size_t k = 0; k < names.size(); ++k)
      if (same_word(one_line_trimmed(names[k]), word)) return k;
    return names.size();
  };
  std::size_t front = named(U"front");
  std::size_t back = named(U"back");
  if (front < names.size() && back < names.size()) return {front, back};
  std::size_t column = 0;
  while (is_other_column(headers, column)) ++column;
  sides.question = column++;
  while (is_other_column(headers, column)) ++column;
  sides.answer = column;
  return sides;
}

bool has_text(const SourcedText& field) {
  for (char32_t c : field.characters)
    if (c != U' ' && c != U'\t' && c != U'\n') return true;
  return false;
}

// The columns whose fields were dropped, for the summary: each column's
// name is made and looked up once, however many cards drop a field there
// and however many columns the header names, so that no deck costs more
// than its size.
class DroppedColumns {
 public:
  explicit DroppedColumns(const std::vector<std::u32string>& names)
      : names_(names), noted_(names.size(), false) {}

  void note(DeckChanges& changes, std::size_t column) {
    ++changes.dropped_fields;
    if (column >= names_.size() || noted_[column]) return;
    noted_[column] = true;
    std::string name = utf8_from_utf32(one_line_trimmed(names_[column]));
    if (!name.empty() && shown_.insert(name).second) changes.dropped_columns.push_back(name);
  }

 private:
  const std::vector<std::u32string>& names_;
  std::vector<bool> noted_;
  std::unordered_set<std::string> shown_;
};

Card card_of(const DeckRecord& record, const DeckHeaders& headers, FieldHtml html, Sides sides,
             DroppedColumns& dropped, DeckChanges& changes) {
  static const SourcedText none;
  const SourcedText& question =
      sides.question < record.fields.size() ? record.fields[sides.question] : none;
  const SourcedText& answer =
      sides.answer < record.fields.size() ? record.fields[sides.answer] : none;
  Card card;
  card.place = record.place;
  FieldChanges question_changes;
  FieldChanges answer_changes;
  bool cloze = holds_cloze(question);
  if (cloze) {
    ++changes.cloze_cards;
    Cloze parts = cloze_card(question);
    card.question = field_line(parts.question, html, question_changes);
    card.answer = field_line(parts.answer, html, answer_changes);
    // Both sides come from one field: its media and breaks count once.
    answer_changes.media_dropped = 0;
    answer_changes.lines_joined = false;
    if (has_text(answer)) dropped.note(changes, sides.answer);
  } else {
    card.question = field_line(question, html, question_changes);
    card.answer = field_line(answer, html, answer_changes);
  }
  if (question_changes.html_removed || answer_changes.html_removed) ++changes.html_cards;
  changes.media_dropped += question_changes.media_dropped + answer_changes.media_dropped;
  changes.joined_fields += int(question_changes.lines_joined) + int(answer_changes.lines_joined);
  for (std::size_t column = 0; column < record.fields.size(); ++column) {
    if (column == sides.question || column == sides.answer || is_other_column(headers, column))
      continue;
    if (has_text(record.fields[column])) dropped.note(changes, column);
  }
  return card;
}

FieldHtml html_of(const DeckHeaders& headers) {
  if (!headers.html) return FieldHtml::where_found;
  return *headers.html ? FieldHtml::always : FieldHtml::never;
}

}  // namespace

Deck read_deck(std::string_view bytes, std::string_view file_name, const DeckOptions& options) {
  Deck deck;
  deck.text = deck_characters(bytes);
  std::u32string name = characters_of_utf8(file_name);
  DeckHeaders headers = read_headers(deck.text.characters);
  std::sort(headers.other_columns.begin(), headers.other_columns.end());
  deck.layout = layout_of(deck.text, headers, name, options);
  std::vector<std::u32string> names;
  if (headers.columns) names = split_line(*headers.columns, deck.layout);
  FieldHtml html = html_of(headers);
  Sides sides = sides_of(headers, names);
  DroppedColumns dropped(names);
  for (const DeckRecord& record :
       read_records(deck.text.characters, headers.cards_start, deck.layout))
    deck.cards.push_back(card_of(record, headers, html, sides, dropped, deck.changes));
  deck.name = database_name(headers, name);
  deck.line_starts.push_back(0);
  const std::u32string& characters = deck.text.characters;
  for (std::size_t k = 0; k < characters.size(); ++k)
    if (characters[k] == U'\n') deck.line_starts.push_back(k + 1);
  return deck;
}

DeckPosition deck_position(const Deck& deck, std::size_t place) {
  const std::vector<std::size_t>& starts = deck.line_starts;
  auto after = std::upper_bound(starts.begin(), starts.end(), place);
  if (after == starts.begin()) return {1, static_cast<int>(place) + 1};
  std::size_t line = static_cast<std::size_t>(after - starts.begin());
  return {static_cast<int>(line), static_cast<int>(place - starts[line - 1]) + 1};
}
