// Reads any bytes as a deck of flashcards, with the layout that the first
// byte picks, and checks what every deck must give:
// - every question and answer is one line: no line break, and but where
//   "#html:false" keeps a field as it stands no tab, no blank at either end
//   and no two in a row, each character with its place in the deck;
// - the question file for quibmake holds the name and two lines a card,
//   CR LF between them and after the last only where it is an empty
//   answer, or nothing at all where a character refused the deck, and
//   every problem stands at a line and column inside the deck;
// - cards of plain words written by the deck writer read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cards/deck.h"
#include "cards/deck_writer.h"
#include "cards/quiz_of_deck.h"

namespace {

void check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "check failed at cards_fuzz.cc:%d\n", line);
  std::abort();
}

void check_line(const SourcedText& text, const Deck& deck, bool as_it_stands) {
  check(text.places.size() == text.characters.size());
  const std::u32string& line = text.characters;
  for (std::size_t k = 0; k < line.size(); ++k) {
    check(line[k] != U'\n' && line[k] != U'\r');
    check(text.places[k] <= deck.text.characters.size());
    if (as_it_stands) continue;
    check(line[k] != U'\t');
    if (line[k] == U' ') check(k > 0 && k + 1 < line.size() && line[k + 1] != U' ');
  }
}

void check_deck(const Deck& deck) {
  // The header of chosen separators is what Anki writes of it alone.
  bool as_it_stands = false;
  for (HeaderBlock block : {HeaderBlock::every_hash_line, HeaderBlock::known_lines}) {
    std::optional<bool> html = read_headers(deck.text.characters, block).html;
    as_it_stands = as_it_stands || (html && !*html);
  }
  for (const Card& card : deck.cards) {
    check_line(card.question, deck, as_it_stands);
    check_line(card.answer, deck, as_it_stands);
  }
  QuizFile file = quiz_file(deck, false);
  if (file.refused) {
    check(file.bytes.empty());
  } else {
    std::size_t line_ends = 0;
    for (std::size_t k = 0; k < file.bytes.size(); ++k) {
      if (file.bytes[k] != '\n') continue;
      check(k > 0 && file.bytes[k - 1] == '\r');
      ++line_ends;
    }
    bool empty_last = !deck.cards.empty() && deck.cards.back().answer.empty();
    check(line_ends == 2 * deck.cards.size() + (empty_last ? 1 : 0));
  }
  for (const QuizProblem& problem : file.problems) {
    check(problem.position.line >= 0 &&
          static_cast<std::size_t>(problem.position.line) <= deck.line_starts.size());
    check(problem.position.line == 0 || problem.position.column >= 1);
  }
}

// Words of letters and digits, one blank between them, from the bytes.
std::vector<std::string> plain_texts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts(1);
  for (std::size_t k = 0; k < size; ++k) {
    char c = static_cast<char>('a' + data[k] % 26);
    if (data[k] % 7 == 0) c = ' ';
    if (data[k] % 11 == 0) {
      texts.emplace_back();
      continue;
    }
    std::string& text = texts.back();
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  for (std::string& text : texts)
    while (!text.empty() && text.back() == ' ') text.pop_back();
  if (texts.size() % 2 == 1) texts.emplace_back("answer");
  return texts;
}

void check_round_trip(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts = plain_texts(data, size);
  std::string deck_text;
  for (std::size_t k = 0; k + 1 < texts.size(); k += 2)
    append_card(deck_text, texts[k], texts[k + 1]);
  Deck deck = read_deck(deck_text, "round.tsv", {});
  // A card whose sides are both empty is a blank line, which a deck skips.
  std::size_t k = 0;
  for (const Card& card : deck.cards) {
    while (k + 1 < texts.size() && texts[k].empty() && texts[k + 1].empty()) k += 2;
    check(k + 1 < texts.size());
    std::u32string question(texts[k].begin(), texts[k].end());
    std::u32string answer(texts[k + 1].begin(), texts[k + 1].end());
    check(card.question.characters == question && card.answer.characters == answer);
    k += 2;
  }
  while (k + 1 < texts.size() && texts[k].empty() && texts[k + 1].empty()) k += 2;
  check(k + 1 >= texts.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const NAMES[] = {"deck.tsv", "deck.csv", "", "a::b.txt"};
  static const DeckOptions OPTIONS[] = {{}, {"tab", "newline"}, {" - ", "\\n\\n"}, {";", "|"}};
  std::uint8_t choice = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  check_deck(read_deck(bytes, NAMES[choice % 4], OPTIONS[(choice / 4) % 4]));
  check_round_trip(data + 1, size - 1);
  return 0;
}
