#include "cards/deck.h"

#include <algorithm>
#include <unordered_set>

#include "cards/cloze.h"
#include "cards/field_text.h"
#include "cards/separators.h"
#include "cards/words.h"
#include "questions/limits.h"
#include "text/utf8.h"

namespace {

constexpr std::u32string_view PASTED_NAME = U"Flashcards";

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
  return trimmed_line(raw, ignored).characters;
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
  if (name.size() > DECK_NAME_CHARACTERS) name.resize(DECK_NAME_CHARACTERS);
  while (!name.empty() && name.back() == U' ') name.pop_back();
  return name;
}

// The deck's own layout: tab-separated, CSV, or as "#separator:" says, a
// line that starts with '#' a comment as Anki reads it.
DeckLayout own_layout(const DeckCharacters& text, const DeckHeaders& headers,
                      std::u32string_view file_name) {
  DeckLayout layout;
  layout.comments = true;
  if (!headers.separator.empty())
    layout.field_separator = headers.separator;
  else if (ends_with_csv(file_name))
    layout.field_separator = std::u32string(1, csv_separator(text.characters, headers.cards_start));
  return layout;
}

bool separators_chosen(const DeckOptions& options) {
  return !options.field_separator.empty() || !options.card_separator.empty();
}

// The layout with the separators a user chose, in which no line is a
// comment.
DeckLayout chosen_layout(const DeckLayout& own, const DeckOptions& options) {
  DeckLayout layout = own;
  layout.comments = false;
  if (!options.field_separator.empty())
    layout.field_separator = separator_of_typed(options.field_separator);
  if (!options.card_separator.empty())
    layout.card_separator = separator_of_typed(options.card_separator);
  return layout;
}

bool same_separators(const DeckLayout& first, const DeckLayout& second) {
  return first.field_separator == second.field_separator &&
         first.card_separator == second.card_separator;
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

bool same_name(std::u32string_view first, std::u32string_view second) {
  if (first.size() != second.size()) return false;
  for (std::size_t k = 0; k < first.size(); ++k)
    if (ascii_lower(first[k]) != ascii_lower(second[k])) return false;
  return true;
}

// The column a user names by its number from 1 or by its "#columns:" name;
// npos where it names none. A number is the deck's only where some card or
// "#columns:" has that many columns, which is known once all are read.
std::size_t chosen_column(const std::string& given, const std::vector<std::u32string>& names) {
  std::u32string text = one_line_trimmed(characters_of_utf8(given));
  std::size_t number = 0;
  bool digits = !text.empty() && text.size() <= 6;
  for (char32_t c : text) {
    digits = digits && c >= U'0' && c <= U'9';
    if (digits) number = number * 10 + (c - U'0');
  }
  if (digits) return number >= 1 ? number - 1 : std::u32string::npos;
  for (std::size_t k = 0; k < names.size(); ++k)
    if (same_name(one_line_trimmed(names[k]), text)) return k;
  return std::u32string::npos;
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

// Where an answer field holds "<hr id=answer>", as a plain-text export of
// cards writes the question before it, the answer is what follows it: the
// end of the rule, or 0 where the field holds none.
std::size_t answer_rule_end(const SourcedText& field) {
  constexpr std::u32string_view RULE = U"<hr id=answer>";
  constexpr std::u32string_view QUOTED_RULE = U"<hr id=\"answer\">";
  const std::u32string& text = field.characters;
  // The first rule without quotes wins over any with them: one scan looks
  // for both.
  std::size_t quoted_end = 0;
  for (std::size_t k = text.find(U'<'); k != std::u32string::npos; k = text.find(U'<', k + 1)) {
    std::u32string_view at = std::u32string_view(text).substr(k);
    if (same_name(at.substr(0, RULE.size()), RULE)) return k + RULE.size();
    if (quoted_end == 0 && same_name(at.substr(0, QUOTED_RULE.size()), QUOTED_RULE))
      quoted_end = k + QUOTED_RULE.size();
  }
  return quoted_end;
}

// The characters that the further cards of cloze notes hold in all, at
// most: as many as the largest deck has, so that a note of a thousand
// cloze numbers cannot make its deck take a thousand times the memory.
constexpr std::size_t CLOZE_CARD_CHARACTERS = MAX_DECK_BYTES;

// The note's cards: one, or one for each cloze number of its question.
void add_cards(const DeckRecord& record, const DeckHeaders& headers, FieldHtml html,
               DroppedColumns& dropped, Sides sides, std::vector<Card>& cards,
               DeckChanges& changes, std::size_t& cloze_characters) {
  static const SourcedText none;
  const SourcedText& question =
      sides.question < record.fields.size() ? record.fields[sides.question] : none;
  const SourcedText& raw_answer =
      sides.answer < record.fields.size() ? record.fields[sides.answer] : none;
  SourcedText after_rule;
  std::size_t rule_end = html == FieldHtml::never ? 0 : answer_rule_end(raw_answer);
  if (rule_end > 0) after_rule.add_part(raw_answer, rule_end, raw_answer.characters.size());
  const SourcedText& answer = rule_end > 0 ? after_rule : raw_answer;
  FieldChanges question_changes;
  FieldChanges answer_changes;
  ++changes.notes;
  std::vector<int> numbers = cloze_numbers(question);
  if (numbers.empty()) {
    Card card;
    card.place = record.place;
    card.question = field_line(question, html, question_changes);
    card.answer = field_line(answer, html, answer_changes);
    cards.push_back(std::move(card));
  } else {
    ++changes.cloze_notes;
    SourcedText filled = field_line(cloze_text(question, NO_CLOZE), html, answer_changes);
    // "Back Extra", as Anki names the field after the text.
    FieldChanges extra_changes;
    SourcedText extra = field_line(answer, html, extra_changes);
    if (!extra.empty()) {
      // After the text, where there is one: a line never starts with a
      // blank.
      std::size_t place = extra.places[0];
      if (!filled.empty())
        for (char32_t c : std::u32string_view(U" - ")) filled.add(c, place);
      for (std::size_t k = 0; k < extra.characters.size(); ++k)
        filled.add(extra.characters[k], extra.places[k]);
    }
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      if (k > 0 && cloze_characters > CLOZE_CARD_CHARACTERS) {
        ++changes.cloze_notes_cut;
        break;
      }
      // The note's media and breaks count once, on its first card.
      FieldChanges card_changes;
      Card card;
      card.place = record.place;
      card.question = field_line(cloze_text(question, numbers[k]), html,
                                 k == 0 ? question_changes : card_changes);
      card.answer = filled;
      if (k > 0)
        cloze_characters += card.question.characters.size() + card.answer.characters.size();
      cards.push_back(std::move(card));
    }
    // Both sides come from one field: its media and breaks count once.
    answer_changes.media_dropped = extra_changes.media_dropped;
    answer_changes.lines_joined = extra_changes.lines_joined;
    answer_changes.html_removed = answer_changes.html_removed || extra_changes.html_removed;
  }
  if (question_changes.html_removed || answer_changes.html_removed) ++changes.html_cards;
  changes.media_dropped += question_changes.media_dropped + answer_changes.media_dropped;
  changes.joined_fields += int(question_changes.lines_joined) + int(answer_changes.lines_joined);
  for (std::size_t column = 0; column < record.fields.size(); ++column) {
    if (column == sides.question || column == sides.answer || is_other_column(headers, column))
      continue;
    if (has_text(record.fields[column])) dropped.note(changes, column);
  }
}

FieldHtml html_of(const DeckHeaders& headers) {
  if (!headers.html) return FieldHtml::where_found;
  return *headers.html ? FieldHtml::always : FieldHtml::never;
}

}  // namespace

Deck read_deck(std::string_view bytes, std::string_view file_name, const DeckOptions& options,
               const DeckChoices& choices) {
  Deck deck;
  deck.text = deck_characters(bytes);
  std::u32string name = characters_of_utf8(file_name);
  DeckHeaders headers = read_headers(deck.text.characters, HeaderBlock::every_hash_line);
  deck.layout = own_layout(deck.text, headers, name);
  if (separators_chosen(options)) {
    DeckLayout chosen = chosen_layout(deck.layout, options);
    if (!choices.own_separators_unchosen || !same_separators(chosen, deck.layout)) {
      // '#' may start a card in a layout of the user's own.
      headers = read_headers(deck.text.characters, HeaderBlock::known_lines);
      deck.layout = chosen_layout(own_layout(deck.text, headers, name), options);
    }
  }
  deck.changes.skipped_headers = headers.skipped_lines;
  std::sort(headers.other_columns.begin(), headers.other_columns.end());
  std::vector<std::u32string> names;
  if (headers.columns) names = split_line(*headers.columns, deck.layout);
  FieldHtml html = html_of(headers);
  Sides sides = sides_of(headers, names);
  bool columns_chosen = !choices.question_column.empty() || !choices.answer_column.empty();
  if (columns_chosen) {
    sides.question = chosen_column(choices.question_column, names);
    sides.answer = chosen_column(choices.answer_column, names);
  }
  DeckChanges no_cards = deck.changes;
  std::size_t columns = names.size();
  std::vector<std::u32string> first_texts;
  bool first = true;
  std::size_t cloze_characters = 0;
  DroppedColumns dropped(names);
  // Each card is made as its record is read, whose memory the next record
  // takes: the deck's fields are never all held at once.
  int comments = read_records(
      deck.text.characters, headers.cards_start, deck.layout, [&](DeckRecord& record) {
        columns = std::max(columns, record.fields.size());
        for (std::size_t k = 0; first && k < record.fields.size(); ++k) {
          FieldChanges shown;
          first_texts.push_back(field_line(record.fields[k], html, shown).characters);
        }
        first = false;
        add_cards(record, headers, html, dropped, sides, deck.cards, deck.changes,
                  cloze_characters);
      });
  for (std::size_t k = 0; k < columns; ++k) {
    DeckColumn column;
    if (k < names.size()) column.name = one_line_trimmed(names[k]);
    if (k < first_texts.size()) column.first = std::move(first_texts[k]);
    deck.columns.push_back(std::move(column));
  }
  if (columns_chosen) {
    if (sides.question >= columns) sides.question = std::u32string::npos;
    if (sides.answer >= columns) sides.answer = std::u32string::npos;
    if (sides.question == std::u32string::npos)
      deck.unknown_column = choices.question_column;
    else if (sides.answer == std::u32string::npos)
      deck.unknown_column = choices.answer_column;
    if (!deck.unknown_column.empty()) {
      deck.cards.clear();
      deck.changes = no_cards;
    }
  }
  deck.changes.comments = comments;
  deck.question_column = sides.question;
  deck.answer_column = sides.answer;
  deck.name = database_name(headers, name);
  deck.line_starts.push_back(0);
  const std::u32string& characters = deck.text.characters;
  for (std::size_t k = characters.find(U'\n'); k != std::u32string::npos;
       k = characters.find(U'\n', k + 1))
    deck.line_starts.push_back(k + 1);
  return deck;
}

DeckPosition deck_position(const Deck& deck, std::size_t place) {
  const std::vector<std::size_t>& starts = deck.line_starts;
  auto after = std::upper_bound(starts.begin(), starts.end(), place);
  if (after == starts.begin()) return {1, static_cast<int>(place) + 1};
  std::size_t line = static_cast<std::size_t>(after - starts.begin());
  return {static_cast<int>(line), static_cast<int>(place - starts[line - 1]) + 1};
}

void add_changes(DeckChanges& total, const DeckChanges& part) {
  total.html_cards += part.html_cards;
  total.media_dropped += part.media_dropped;
  total.joined_fields += part.joined_fields;
  total.notes += part.notes;
  total.cloze_notes += part.cloze_notes;
  total.cloze_notes_cut += part.cloze_notes_cut;
  total.dropped_fields += part.dropped_fields;
  total.comments += part.comments;
  total.skipped_headers += part.skipped_headers;
  for (const std::string& name : part.dropped_columns)
    if (std::find(total.dropped_columns.begin(), total.dropped_columns.end(), name) ==
        total.dropped_columns.end())
      total.dropped_columns.push_back(name);
}
