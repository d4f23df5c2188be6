#include "cards/cloze.h"

#include <string_view>

#include "cards/forward_search.h"

namespace {

constexpr std::u32string_view OPENING = U"{{c";
constexpr std::u32string_view HINT = U"::";
constexpr std::u32string_view CLOSING = U"}}";
constexpr std::u32string_view NO_HINT = U"...";

// The cloze at `k`: the end of its number's "::" in `content` and the
// place of its closing "}}" in `end`; false where none starts there.
bool cloze_at(std::u32string_view text, std::size_t k, ForwardSearch& closing, std::size_t& content,
              std::size_t& end) {
  if (text.substr(k, OPENING.size()) != OPENING) return false;
  std::size_t n = k + OPENING.size();
  std::size_t digits = n;
  while (n < text.size() && text[n] >= U'0' && text[n] <= U'9') ++n;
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

bool holds_cloze(const SourcedText& text) {
  std::u32string_view characters = text.characters;
  ForwardSearch closing(characters, CLOSING);
  for (std::size_t k = characters.find(OPENING); k != std::u32string_view::npos;
       k = characters.find(OPENING, k + 1)) {
    std::size_t content, end;
    if (cloze_at(characters, k, closing, content, end)) return true;
  }
  return false;
}

Cloze cloze_card(const SourcedText& text) {
  Cloze cloze;
  std::u32string_view characters = text.characters;
  ForwardSearch closing(characters, CLOSING);
  for (std::size_t k = 0; k < characters.size();) {
    std::size_t content, end;
    if (!cloze_at(characters, k, closing, content, end)) {
      cloze.question.add(characters[k], text.places[k]);
      cloze.answer.add(characters[k], text.places[k]);
      ++k;
      continue;
    }
    // The hint's "::" lies before the closing "}}", which the search for
    // it never passes.
    std::size_t hint = characters.substr(content, end - content).find(HINT);
    std::size_t answer_end = hint == std::u32string_view::npos ? end : content + hint;
    cloze.question.add(U'[', text.places[k]);
    if (hint == std::u32string_view::npos)
      add_text(cloze.question, NO_HINT, text.places[k]);
    else
      add_part(cloze.question, text, answer_end + HINT.size(), end);
    cloze.question.add(U']', text.places[k]);
    add_part(cloze.answer, text, content, answer_end);
    k = end + CLOSING.size();
  }
  return cloze;
}
