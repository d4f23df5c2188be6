// Reads any bytes as an Anki package, and checks what every package read
// must give. The first byte picks how the rest is taken: 0, as the
// package's bytes (the zip archive itself); else as the SQLite file of a
// collection.anki2 stored in a zip archive made here, so that the
// fuzzer's changes reach SQLite and the collection's reader past the
// zip's checksums. Where the package is read:
// - the deck holds Anki's header lines, then one line a card, each two
//   quoted fields, and read_deck makes one card of each line;
// - the counts of suspended cards, of cards with media and of each deck's
//   cards are within the cards read;
// - reading one deck of them again gives no more cards;
// - reading the same bytes again gives the same, however broken they are.


#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "anki/package.h"
#include "cards/deck.h"
#include "support/zip_bytes.h"

namespace {

void check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "check failed at packages_fuzz.cc:%d\n", line);
  std::abort();
}


void check_read(const PackageRead& read) {
  if (read.refusal != PackageRefusal::none) return;
  std::string_view text = read.deck_text;
  std::string_view header = "#separator:tab\n#html:true\n";
  check(text.substr(0, header.size()) == header);
  std::size_t lines = 0;
  for (std::size_t at = header.size(); at < text.size(); ++lines) {
    if (lines == 0 && text[at] == '#') {  // the picked deck's line
      at = text.find('\n', at) + 1;
      --lines;
      continue;
    }
    check(text[at] == '"');
    std::size_t end = text.find('\n', at);
    check(end != std::string_view::npos);
    at = end + 1;
  }
  check(lines + read.problems.size() == static_cast<std::size_t>(read.cards));
  check(read.suspended_cards <= read.cards && read.media_cards <= read.cards);
  check(read.notes <= read.cards);
  for (const PackageDeck& deck : read.decks) check(deck.cards <= read.cards);
  if (read.problems.empty()) {
    Deck deck = read_deck(read.deck_text, "f.apkg", DeckOptions{});
    check(deck.cards.size() == lines);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string package = data[0] == 0 ? std::string(rest) : zip_of("collection.anki2", rest);
  PackageRead read = read_package(package, "f.apkg", PackageChoices{});
  check_read(read);
  PackageRead again = read_package(package, "f.apkg", PackageChoices{});
  check(again.refusal == read.refusal && again.detail == read.detail &&
        again.deck_text == read.deck_text);
  if (read.refusal == PackageRefusal::none && !read.decks.empty()) {
    PackageRead one = read_package(package, "f.apkg", PackageChoices{read.decks[0].name, "", ""});
    check(one.refusal == PackageRefusal::none);
    check_read(one);
    check(one.cards <= read.cards);
  }
  return 0;
}
