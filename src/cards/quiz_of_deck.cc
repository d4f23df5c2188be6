#include "cards/quiz_of_deck.h"

#include <optional>

#include "cards/handheld_bytes.h"
#include "display/display.h"
#include "quiz_limits.h"

namespace {

void append_line(std::string& text, const std::u32string& characters) {
  for (char32_t c : characters) append_utf8(text, c);
}

class QuizWriter {
 public:
  QuizWriter(const Deck& deck, bool replace) : deck_(deck), replace_(replace) {}

  // The side's bytes into the file, and its problems.
  void side(const SourcedText& text, int card, QuizProblemKind too_long, QuizProblemKind empty,
            bool last) {
    std::size_t before = file_.bytes.size();
    for (std::size_t k = 0; k < text.characters.size(); ++k)
      character(text.characters[k], text.places[k]);
    std::size_t length = file_.bytes.size() - before;
    DeckPosition start = text.empty() ? DeckPosition{} : deck_position(deck_, text.places[0]);
    if (text.empty()) file_.problems.push_back({empty, card_position(card), card, 0, 0, 0});
    // Only the last line has no line feed to end it, and so quibmake's
    // longer limit of a text.
    std::size_t limit = last ? MAX_TEXT_LENGTH : MAX_LINE_DATA;
    if (length > limit) file_.problems.push_back({too_long, start, card, 0, length, limit});
  }

  void name(const std::u32string& name) {
    for (char32_t c : name) character(c, NAME_PLACE);
  }

  void line_end() { file_.bytes += "\r\n"; }

  QuizFile finished() {
    if (file_.refused) file_.bytes.clear();
    return std::move(file_);
  }

  void note(const QuizProblem& problem) { file_.problems.push_back(problem); }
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

}  // namespace

std::string quiz_text(const Deck& deck) {
  std::string text;
  append_line(text, deck.name);
  for (const Card& card : deck.cards) {
    text += '\n';
    append_line(text, card.question.characters);
    text += '\n';
    append_line(text, card.answer.characters);
  }
  return text;
}

QuizFile quiz_file(const Deck& deck, bool replace) {
  QuizWriter writer(deck, replace);
  writer.name(deck.name);
  int count = static_cast<int>(deck.cards.size());
  for (int k = 0; k < count; ++k) {
    const Card& card = deck.cards[static_cast<std::size_t>(k)];
    bool last = k + 1 == count;
    writer.line_end();
    writer.side(card.question, k + 1, QuizProblemKind::question_too_long,
                QuizProblemKind::question_empty, false);
    writer.line_end();
    writer.side(card.answer, k + 1, QuizProblemKind::answer_too_long, QuizProblemKind::answer_empty,
                last && !card.answer.empty());
    if (last && card.answer.empty()) writer.line_end();
  }
  if (count > MAX_CARDS)
    writer.note({QuizProblemKind::too_many_cards, writer.card_position(MAX_CARDS + 1),
                 MAX_CARDS + 1, 0, static_cast<std::size_t>(count), 0});
  return writer.finished();
}
