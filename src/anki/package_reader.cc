/*
 * Turns the cards of a package into a deck's text, one quoted, tab-separated line each, and counts
 * cards, notes and decks on the way. read_package takes the collection out of the archive, opens
 * it as a database, reads its types and joins the cards to their notes in one query. CardsReader
 * takes those rows one by one, drops the decks not picked and writes the rest into the PackageRead
 * it shares with read_package. The rows must come grouped by note, as a note is compared only with
 * the last one; finish follows the last row.
 */
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "anki/card_template.h"
#include "anki/collection_database.h"
#include "anki/collection_entry.h"
#include "anki/note_types.h"
#include "anki/package.h"

// The cards of a package, in the order of their notes' creation and then
// of their templates, each a line of a deck for read_deck.

namespace {

constexpr char FIELD_SEPARATOR = '\x1F';
// A card's queue while it is suspended.
constexpr std::int64_t SUSPENDED_QUEUE = -1;

// Anki keeps a card's flag in the low bits of `flags`.
constexpr std::int64_t FLAG_BITS = 7;

class BytesInMemory final : public PackageBytes {
 public:
  // Keeps a view, not a copy, so the bytes must outlive this object.
  explicit BytesInMemory(std::string_view bytes) : bytes_(bytes) {}
  bool size(std::uint64_t& size) override {
    size = bytes_.size();
    return true;
  }
  long read_at(std::uint64_t offset, unsigned char* block, std::size_t capacity) override {
    // Also keeps the subtraction below from wrapping round for an offset past the end.
    if (offset >= bytes_.size()) return 0;
    std::size_t size = std::min<std::size_t>(capacity, bytes_.size() - offset);
    size = std::min<std::size_t>(size, LONG_MAX);
    std::memcpy(block, bytes_.data() + offset, size);
    return static_cast<long>(size);
  }
  std::string failure_reason() const override { return {}; }

 private:
  std::string_view bytes_;
};

// Empty values are kept, so that places match the note type's fields: two separators side by side
// give an empty value between them, and empty text gives one empty value.
std::vector<std::string> split_fields(std::string_view flds) {
  std::vector<std::string> values;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = flds.find(FIELD_SEPARATOR, start);
    // For the last value end is npos, and the length, still larger than what is left, takes the
    // rest.
    values.emplace_back(flds.substr(start, end - start));
    if (end == std::string_view::npos) return values;
    start = end + 1;
  }
}

// A field of the deck's line: in quotes, as read_deck takes them, with
// each quote doubled; a line break or a tab in the HTML is a blank there,
// as a browser shows it.
void add_field(std::string& line, std::string_view text) {
  line += '"';
  for (char c : text) {
    if (c == '"')
      line += "\"\"";
    else if (c == '\n' || c == '\r' || c == '\t')
      line += ' ';
    else
      line += c;
  }
  line += '"';
}

void add_card_line(std::string& deck, std::string_view question, std::string_view answer) {
  add_field(deck, question);
  deck += '\t';
  add_field(deck, answer);
  deck += '\n';
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
  auto same = [](char a, char b) {
    // tolower is defined only for unsigned char values and EOF; a plain char of UTF-8 text may be
    // negative.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

bool names_media(std::string_view text) {
  return contains_ignoring_case(text, "[sound:") || contains_ignoring_case(text, "<img");
}

// An empty pick takes every deck. Otherwise the deck itself and its subdecks match: "A" takes "A"
// and "A::B", but not "AB", since "::" must follow the picked name.
bool in_deck(const std::string& name, const std::string& picked) {
  return picked.empty() || name == picked ||
         (name.size() > picked.size() + 2 && name.compare(0, picked.size(), picked) == 0 &&
          name.compare(picked.size(), 2, "::") == 0);
}

// Trims the outer blanks only: " a b " gives "a b".
std::string tags_of(std::string_view tags) {
  std::size_t first = tags.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = tags.find_last_not_of(' ');
  return std::string(tags.substr(first, last - first + 1));
}

// A deck's name and each of its parents' ("A::B::C", "A::B", "A").
std::vector<std::string> deck_and_parents(const std::string& name) {
  std::vector<std::string> names{name};
  // For "A::B::C" end is 4, then 1, then npos. Stopping at 0 keeps end - 1 from wrapping and gives
  // no empty parent name.
  for (std::size_t end = name.rfind("::"); end != std::string::npos && end > 0;
       end = name.rfind("::", end - 1))
    names.push_back(name.substr(0, end));
  return names;
}

// One card of the cards table, with its note.
struct CardRow {
  std::int64_t note = 0;
  std::int64_t ord = 0;
  std::int64_t deck = 0;
  std::int64_t queue = 0;
  std::int64_t flags = 0;
  std::int64_t type = 0;
  // Views, not copies: add uses a row up before the query steps on.
  std::string_view tags;
  std::string_view flds;
};

class CardsReader {
 public:
  // Naming a question field switches the whole read from templates to fields. The three arguments
  // are kept by reference and must outlive this object.
  CardsReader(const CollectionTypes& types, const PackageChoices& choices, PackageRead& read)
      : types_(types),
        choices_(choices),
        by_fields_(!choices.question_field.empty()),
        read_(read) {}

  // False where the card refuses the whole package.
  bool add(const CardRow& row) {
    std::string deck = deck_name(row.deck);
    // Counted before the deck filter, so that finish can list the decks that were not picked too.
    for (const std::string& name : deck_and_parents(deck)) ++in_package_[name];
    if (!in_deck(deck, choices_.deck)) return true;
    auto type = types_.note_types.find(row.type);
    if (type == types_.note_types.end())
      return refuse(PackageRefusal::other_schema,
                    "a note names a note type that the collection lacks");
    std::vector<std::string> values = split_fields(row.flds);
    if (values.size() > type->second.fields.size())
      return refuse(PackageRefusal::too_many_fields, type->second.name);
    // A note with fewer values than its type has fields gets empty ones, so that each field's
    // index is valid in values.
    values.resize(type->second.fields.size());
    if (by_fields_) {
      // One card a note, from its first card picked.
      if (row.note == last_note_) return true;
      // count moves last_note_ on, so it must come after the comparison above.
      count(row, deck);
      add_by_fields(type->second, values);
      return true;
    }
    // Counted before rendering: read_.cards is then this card's number, from 1, if a problem is
    // recorded. A card with a problem thus counts although it adds no line.
    count(row, deck);
    return add_by_template(row, type->second, values, deck);
  }

  void finish() {
    // Whether a field is unknown shows only after the last row, as one note type that has it is
    // enough. If both are unknown, the question's is reported.
    if (by_fields_ && !(question_found_ && answer_found_) &&
        read_.refusal == PackageRefusal::none) {
      read_.refusal = PackageRefusal::unknown_field;
      read_.detail = question_found_ ? choices_.answer_field : choices_.question_field;
    }
    for (const auto& [id, name] : types_.decks) {
      (void)id;
      // Leaves out decks with no card in them or their subdecks, and lists a name shared by two
      // ids once.
      if (in_package_.count(name) == 0 || !listed_.insert(name).second) continue;
      PackageDeck deck;
      deck.name = name;
      // A deck that was not picked has no entry yet, and gets 0 here.
      deck.cards = read_from_[name];
      read_.decks.push_back(deck);
    }
    std::sort(read_.decks.begin(), read_.decks.end(),
              [](const PackageDeck& a, const PackageDeck& b) { return a.name < b.name; });
  }

 private:
  // A deck id that the collection does not list goes by its number as text.
  std::string deck_name(std::int64_t id) const {
    auto deck = types_.decks.find(id);
    return deck == types_.decks.end() ? std::to_string(id) : deck->second;
  }

  // Gives false so that add can pass it straight on, which ends the loop in read_package.
  bool refuse(PackageRefusal refusal, std::string detail) {
    read_.refusal = refusal;
    read_.detail = std::move(detail);
    return false;
  }

  void count(const CardRow& row, const std::string& deck) {
    ++read_.cards;
    if (row.note != last_note_) ++read_.notes;
    last_note_ = row.note;
    if (row.queue == SUSPENDED_QUEUE) ++read_.suspended_cards;
    // A parent's number includes its subdecks': a card in "A::B" raises both "A::B" and "A".
    for (const std::string& name : deck_and_parents(deck)) ++read_from_[name];
  }

  // A note type that lacks one of the two fields leaves that side empty, and the line is still
  // written.
  void add_by_fields(const NoteType& type, const std::vector<std::string>& values) {
    std::string_view sides[2];
    const std::string* wanted[2] = {&choices_.question_field, &choices_.answer_field};
    bool* found[2] = {&question_found_, &answer_found_};
    for (int side = 0; side < 2; ++side) {
      for (std::size_t k = 0; k < type.fields.size(); ++k) {
        if (type.fields[k] != *wanted[side]) continue;
        sides[side] = values[k];
        *found[side] = true;
      }
    }
    if (names_media(sides[0]) || names_media(sides[1])) ++read_.media_cards;
    add_card_line(read_.deck_text, sides[0], sides[1]);
  }

  bool add_by_template(const CardRow& row, const NoteType& type,
                       const std::vector<std::string>& values, const std::string& deck) {
    // The cards of a cloze type share the first template, and ord picks the cloze instead: ord 2
    // renders template 0 with cloze number 3. Other types use ord as the template's index and pass
    // 0 as the cloze number.
    std::size_t index = type.cloze ? 0 : static_cast<std::size_t>(row.ord);
    if (row.ord < 0 || index >= type.templates.size())
      return refuse(PackageRefusal::other_schema,
                    "a card names a template that its note type lacks");
    const CardTemplate& made = type.templates[index];
    // Higher bits are dropped: flags of 10 leave 2, which gives "flag2".
    std::int64_t flag = row.flags & FLAG_BITS;
    CardFields fields{type.fields,
                      values,
                      tags_of(row.tags),
                      deck,
                      made.name,
                      type.name,
                      flag == 0 ? std::string() : "flag" + std::to_string(flag),
                      type.cloze ? static_cast<int>(row.ord) + 1 : 0};
    RenderedSide question = render_side(made.question, TemplateSide::question, fields);
    RenderedSide answer = render_side(made.answer, TemplateSide::answer, fields);
    std::string missing =
        question.missing_field.empty() ? answer.missing_field : question.missing_field;
    // A missing field costs only this card: it is recorded and the read goes on. The question's
    // missing field is reported before the answer's.
    if (!missing.empty()) {
      read_.problems.push_back({read_.cards, made.name, missing});
      return true;
    }
    if (names_media(question.text) || names_media(answer.text)) ++read_.media_cards;
    add_card_line(read_.deck_text, question.text, answer.text);
    return true;
  }

  const CollectionTypes& types_;
  const PackageChoices& choices_;
  bool by_fields_;
  PackageRead& read_;
  std::int64_t last_note_ = 0;
  bool question_found_ = false;
  bool answer_found_ = false;
  // Cards by deck name, parents included: in_package_ over all rows seen, read_from_ over those
  // counted as read.
  std::map<std::string, int> in_package_;
  std::map<std::string, int> read_from_;
  std::set<std::string> listed_;
};

bool deck_exists(const CollectionTypes& types, const std::string& name) {
  for (const auto& deck : types.decks)
    if (deck.second == name) return true;
  return false;
}

// The deck's header lines: the picked deck names the quiz; with every
// deck read, read_deck names it by the package's file.
std::string deck_header(const PackageChoices& choices) {
  std::string header = "#separator:tab\n#html:true\n";
  if (choices.deck.empty()) return header;
  header += "#deck:";
  // A line break in the name would end the header line early and leave the rest to be read as a
  // line of its own.
  for (char c : choices.deck) header += (c == '\n' || c == '\r') ? ' ' : c;
  return header + "\n";
}

}  // namespace

bool package_support() { return true; }

PackageRead read_package(std::string_view bytes, std::string_view file_name,
                         const PackageChoices& choices) {
  BytesInMemory in_memory(bytes);
  return read_package(in_memory, file_name, choices);
}

PackageRead read_package(PackageBytes& bytes, std::string_view, const PackageChoices& choices) {
  CollectionEntry entry = read_collection_entry(bytes);
  if (entry.refusal != PackageRefusal::none)
    return refused<PackageRead>(entry.refusal, std::move(entry.detail),
                                std::move(entry.collection));
  CollectionDatabase database(entry.bytes);
  std::string reason;
  if (!database.opened(reason))
    return refused<PackageRead>(PackageRefusal::unreadable_collection, reason, entry.collection);
  CollectionTypes types = read_collection_types(database);
  if (types.refusal != PackageRefusal::none)
    return refused<PackageRead>(types.refusal, types.detail, entry.collection);
  // Checked before the cards are read, so that a name the collection lacks is refused instead of
  // giving an empty deck.
  if (!choices.deck.empty() && !deck_exists(types, choices.deck))
    return refused<PackageRead>(PackageRefusal::unknown_deck, choices.deck, entry.collection);

  PackageRead read;
  read.collection = entry.collection;
  read.deck_text = deck_header(choices);
  CardsReader cards(types, choices, read);
  // A card lent to a filtered deck keeps its home deck in odid, which then counts as its deck;
  // otherwise odid is 0. Sorting by n.id first keeps a note's cards together, and c.id settles
  // equal ords.
  Query query(database,
              "SELECT c.nid, c.ord, CASE WHEN c.odid != 0 THEN c.odid ELSE c.did END, c.queue, "
              "c.flags, n.mid, n.tags, n.flds FROM cards AS c JOIN notes AS n ON n.id = c.nid "
              "ORDER BY n.id, c.ord, c.id");
  while (query.step()) {
    // The column numbers follow the SELECT list, which has the order of CardRow's members; change
    // all three together.
    CardRow row{query.integer(0), query.integer(1), query.integer(2), query.integer(3),
                query.integer(4), query.integer(5), query.bytes(6),   query.bytes(7)};
    if (!cards.add(row)) break;
  }
  // The loop also ends when a step fails, so the query is asked before its rows are taken as
  // complete.
  if (read.refusal == PackageRefusal::none && query.failed())
    return refused<PackageRead>(PackageRefusal::other_schema, database.failure(), entry.collection);
  if (read.refusal != PackageRefusal::none)
    return refused<PackageRead>(read.refusal, read.detail, entry.collection);
  cards.finish();
  if (read.refusal != PackageRefusal::none)
    return refused<PackageRead>(read.refusal, read.detail, entry.collection);
  return read;
}
