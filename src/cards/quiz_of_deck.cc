#include "cards/quiz_of_deck.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "cards/handheld_bytes.h"
#include "display/display.h"
#include "questions/limits.h"
#include "text/handheld_characters.h"
#include "text/handheld_forms.h"
#include "text/utf8.h"

namespace {

void append_line(std::string& text, const std::u32string& characters) {
  for (char32_t c : characters) append_utf8(text, c);
}

class QuizWriter {
 public:
  QuizWriter(const Deck& deck, bool replace, std::size_t characters)
      : deck_(deck), replace_(replace) {
    // A byte for each character and a line end for each side, for most
    // decks; more only where forms replace characters.
    file_.bytes.reserve(characters);
  }

  // The side's bytes into the file, and its problems.
  void side(const SourcedText& text, int card, QuizProblemKind too_long, QuizProblemKind empty,
            bool last) {
    std::size_t before = file_.bytes.size();
    const std::u32string& characters = text.characters;
    for (std::size_t k = 0; k < characters.size();) {
      // Plain ASCII, most of a deck, is its own byte: a run of it at once.
      std::size_t run_end = k;
      while (run_end < characters.size() && is_own_handheld_byte(characters[run_end])) ++run_end;
      if (run_end > k) {
        std::size_t at = file_.bytes.size();
        file_.bytes.resize(at + run_end - k);
        for (std::size_t n = k; n < run_end; ++n)
          file_.bytes[at + n - k] = static_cast<char>(characters[n]);
        k = run_end;
        continue;
      }
      character(characters[k], text.places[k]);
      ++k;
    }
    std::size_t length = file_.bytes.size() - before;
    if (text.empty()) file_.problems.push_back({empty, card_position(card), card, 0, 0, 0});
    // Only the last line has no line feed to end it. A side of bytes has
    // characters, and its place is looked up only for its problem.
    std::size_t limit = record_text_limit(!last);
    if (length > limit) {
      DeckPosition start = deck_position(deck_, text.places[0]);
      file_.problems.push_back({too_long, start, card, 0, length, limit});
    }
  }

  void name(const std::u32string& name) {
    for (char32_t c : name) character(c, NAME_PLACE);
  }

  void line_end() { file_.bytes += "\r\n"; }

  QuizFile finished() {
    if (file_.refused) file_.bytes.clear();
    return std::move(file_);
  }

  DeckPosition card_position(int card) const {
    return deck_position(deck_, deck_.cards[static_cast<std::size_t>(card - 1)].place);
  }

 private:
  // The name comes from no place of the deck where it is the file's name,
  // and is named as the name.
  static constexpr std::size_t NAME_PLACE = static_cast<std::size_t>(-1);

  void character(char32_t c, std::size_t place) {
    std::optional<QuizProblemKind> refusal = append_handheld(file_.bytes, c, replace_);
    if (!refusal) return;
    file_.refused = true;
    DeckPosition position = place == NAME_PLACE ? DeckPosition{} : deck_position(deck_, place);
    file_.problems.push_back({*refusal, position, 0, c, 0, 0});
  }

  const Deck& deck_;
  bool replace_;
  QuizFile file_;
};

// The cards of a part: from `first` to before `end`.
struct PartCards {
  int first = 0;
  int end = 0;
};

PartCards part_cards(const Deck& deck, int part) {
  int count = static_cast<int>(deck.cards.size());
  if (part == 0) return {0, count};
  assert(part >= 1 && part <= quiz_parts(deck));
  int first = (part - 1) * MAX_CARDS;
  return {first, std::min(count, first + MAX_CARDS)};
}

}  // namespace

int quiz_parts(const Deck& deck) { return quiz_parts(deck.cards.size()); }

int quiz_parts(std::size_t cards) {
  int count = static_cast<int>(cards);
  return count <= MAX_CARDS ? 1 : (count + MAX_CARDS - 1) / MAX_CARDS;
}

std::u32string part_name(const Deck& deck, int part) {
  if (part == 0) return deck.name;
  std::u32string number = U" ";
  for (char c : std::to_string(part)) number += static_cast<char32_t>(c);
  std::u32string name = deck.name;
  if (name.size() + number.size() > DECK_NAME_CHARACTERS) {
    name.resize(DECK_NAME_CHARACTERS - number.size());
    while (!name.empty() && name.back() == U' ') name.pop_back();
  }
  return name + number;
}

std::string quiz_text(const Deck& deck, int part) {
  std::string text;
  append_line(text, part_name(deck, part));
  PartCards cards = part_cards(deck, part);
  for (int k = cards.first; k < cards.end; ++k) {
    const Card& card = deck.cards[static_cast<std::size_t>(k)];
    text += '\n';
    append_line(text, card.question.characters);
    text += '\n';
    append_line(text, card.answer.characters);
  }
  return text;
}

QuizFile quiz_file(const Deck& deck, bool replace, int part) {
  PartCards cards = part_cards(deck, part);
  std::size_t characters = DECK_NAME_CHARACTERS;
  for (int k = cards.first; k < cards.end; ++k) {
    const Card& card = deck.cards[static_cast<std::size_t>(k)];
    characters += card.question.characters.size() + card.answer.characters.size() + 4;
  }
  QuizWriter writer(deck, replace, characters);
  writer.name(part_name(deck, part));
  for (int k = cards.first; k < cards.end; ++k) {
    const Card& card = deck.cards[static_cast<std::size_t>(k)];
    bool last = k + 1 == cards.end;
    writer.line_end();
    writer.side(card.question, k + 1, QuizProblemKind::question_too_long,
                QuizProblemKind::question_empty, false);
    writer.line_end();
    writer.side(card.answer, k + 1, QuizProblemKind::answer_too_long, QuizProblemKind::answer_empty,
                last && !card.answer.empty());
    if (last && card.answer.empty()) writer.line_end();
  }
  return writer.finished();
}
