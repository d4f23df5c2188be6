// A stand-in for the package reader of src/anki/, for the page's build
// while that reader is not yet in the tree: it reads no zip, and gives for
// any archive that names a collection.anki2 what the reader gives for the
// page test's own package (tests/web/anki_package.py). The page's side of
// packages is built and tested on it; cmake/page.cmake takes the real
// reader in its place as soon as the library quibmake_anki exists.

#include <string>

#include "anki/package.h"

namespace {

constexpr std::string_view ZIP_START = "PK\x03\x04";

struct StandInDeck {
  const char* name;
  int cards;
  int notes;
  const char* lines;
};

// The package's decks, in the order of their names, and their cards.
constexpr StandInDeck DECKS[] = {
    {"Default", 0, 0, ""},
    {"Languages", 4, 3, "chien\tdog\nchat\tcat\nHund\tdog\ndog\tHund\n"},
    {"Languages::French", 2, 2, "chien\tdog\nchat\tcat\n"},
    {"Languages::German", 2, 1, "Hund\tdog\ndog\tHund\n"},
};

}  // namespace

bool looks_like_package(std::string_view bytes) {
  return bytes.substr(0, ZIP_START.size()) == ZIP_START;
}

bool package_support() { return true; }

PackageRead read_package(std::string_view bytes, std::string_view,
                         const PackageChoices& choices) {
  PackageRead read;
  if (!looks_like_package(bytes)) {
    read.refusal = PackageRefusal::not_zip;
    return read;
  }
  if (bytes.find("collection.anki2") == std::string_view::npos) {
    read.refusal = PackageRefusal::no_collection;
    return read;
  }
  const StandInDeck* picked = nullptr;
  for (const StandInDeck& deck : DECKS) {
    if (choices.deck == deck.name) picked = &deck;
  }
  if (!choices.deck.empty() && picked == nullptr) {
    read.refusal = PackageRefusal::unknown_deck;
    read.detail = choices.deck;
    return read;
  }
  read.collection = "collection.anki2";
  // Every deck's cards are those of Languages, which holds them all.
  const StandInDeck& cards = picked != nullptr ? *picked : DECKS[1];
  read.deck_text = "#separator:tab\n#html:true\n";
  if (picked != nullptr) read.deck_text += "#deck:" + std::string(picked->name) + "\n";
  read.deck_text += cards.lines;
  for (const StandInDeck& deck : DECKS) {
    bool read_from = picked == nullptr || std::string_view(deck.name).rfind(picked->name, 0) == 0;
    read.decks.push_back({deck.name, read_from ? deck.cards : 0});
  }
  read.cards = cards.cards;
  read.notes = cards.notes;
  return read;
}
