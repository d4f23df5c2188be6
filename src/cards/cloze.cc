#include "cards/cloze.h"

#include <algorithm>
#include <string_view>

#include "cards/forward_search.h"

namespace {

constexpr std::u32string_view OPENING = U"{{c";
constexpr std::u32string_view HINT = U"::";
constexpr std::u32string_view CLOSING = U"}}";
constexpr std::u32string_view NO_HINT = U"...";

// The most digits of a cloze number: more than any note holds.
constexpr std::size_t NUMBER_DIGITS = 6;

// The cloze at `k`: its number, the end of its number's "::" in `content`
// and the place of its closing "}}" in `end`; false where none starts
// there.
bool cloze_at(std::u32string_view text, std::size_t k, ForwardSearch& closing, int& number,
              std::size_t& content, std::size_t& end) {
  if (text.substr(k, OPENING.size()) != OPENING) return false;
  std::size_t n = k + OPENING.size();
  std::size_t digits = n;
  number = 0;
  while (n < text.size() && text[n] >= U'0' && text[n] <= U'9' && n - digits < NUMBER_DIGITS)
    number = number * 10 + static_cast<int>(text[n++] - U'0');
  if (n == digits || text.substr(n, HINT.size()) != HINT) return false;
  content = n + HINT.size();
  end = closing.from(content);
  return end != std::u32string_view::npos;
}

void add_part(SourcedText& to, const SourcedText& from, std::size_t first, std::size_t end) {
  for (std::size_t k = first; k < end; ++k) to.add(from.characters[k], from.places[k]);
}

void add_text(SourcedText& to, std::u32string_view text, std::size_t place) {
  for (char32_t c : text) to.add(c, place);
}

}  // namespace

std::vector<int> cloze_numbers(const SourcedText& text) {
  std::vector<int> numbers;
  std::u32string_view characters = text.characters;
  ForwardSearch closing(characters, CLOSING);
  for (std::size_t k = characters.find(OPENING); k != std::u32string_view::npos;
       k = characters.find(OPENING, k + 1)) {
    std::size_t content, end;
    int number;
    if (cloze_at(characters, k, closing, number, content, end)) numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

SourcedText cloze_text(const SourcedText& text, int number) {
  SourcedText made;
  std::u32string_view characters = text.characters;
  ForwardSearch closing(characters, CLOSING);
  for (std::size_t k = 0; k < characters.size();) {
    std::size_t content, end;
    int cloze;
    if (!cloze_at(characters, k, closing, cloze, content, end)) {
      made.add(characters[k], text.places[k]);
      ++k;
      continue;
    }
    // The hint's "::" lies before the closing "}}", which the search for
    // it never passes.
    std::size_t hint = characters.substr(content, end - content).find(HINT);
    std::size_t answer_end = hint == std::u32string_view::npos ? end : content + hint;
    if (cloze != number) {
      add_part(made, text, content, answer_end);
    } else {
      made.add(U'[', text.places[k]);
      if (hint == std::u32string_view::npos)
        add_text(made, NO_HINT, text.places[k]);
      else
        add_part(made, text, answer_end + HINT.size(), end);
      made.add(U']', text.places[k]);
    }
    k = end + CLOSING.size();
  }
  return made;
}
