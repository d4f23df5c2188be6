// A stand-in for the package reader of src/anki/, for the page's build
// while it has no SQLite, zstd and libzip of its own: it opens no zip, and
// gives for any archive that names a collection.anki2 what src/anki/ reads
// of make_anki_package's legacy package (tests/support/make_anki_package.cc),
// which the page test opens. The page's side of packages is built and
// tested on it; cmake/page.cmake links src/anki/'s reader in its place
// where the page's build has the libraries.

#include <string>

#include "anki/package.h"

namespace {

constexpr std::string_view ZIP_START = "PK\x03\x04";

// The cards of Languages::French, then those of Languages itself.
constexpr std::string_view FRENCH_CARDS =
    "\"chat\"\t\"  <hr id=answer>  cat\"\n"
    "\"cat\"\t\"  <hr id=answer>  chat\"\n"
    "\"dog\"\t\"  <hr id=answer>  \"\"chien\"\"\"\n"
    "\"{{c1::Paris}} is the capital of France\"\t\"<br> Geography\"\n"
    "\"Paris is the capital of {{c2::France}}\"\t\"<br> Geography\"\n";
constexpr std::string_view GERMAN_CARDS =
    "\"Hello in <b>German</b>?\"\t\"  <hr id=answer>  Hallo\"\n"
    "\"Thank you in German?\"\t\"  <hr id=answer>  Danke\"\n";

}  // namespace

PackageRead read_package(std::string_view bytes, std::string_view,
                         const PackageChoices& choices) {
  PackageRead read;
  if (bytes.substr(0, ZIP_START.size()) != ZIP_START) {
    read.refusal = PackageRefusal::not_zip;
    return read;
  }
  if (bytes.find("collection.anki2") == std::string_view::npos) {
    read.refusal = PackageRefusal::no_collection;
    return read;
  }
  bool french = choices.deck == "Languages::French";
  if (!french && !choices.deck.empty() && choices.deck != "Languages") {
    read.refusal = PackageRefusal::unknown_deck;
    read.detail = choices.deck;
    return read;
  }
  read.collection = "collection.anki2";
  read.deck_text = "#separator:tab\n#html:true\n";
  if (!choices.deck.empty()) read.deck_text += "#deck:" + choices.deck + "\n";
  if (!french) read.deck_text += GERMAN_CARDS;
  read.deck_text += FRENCH_CARDS;
  read.cards = french ? 5 : 7;
  read.notes = french ? 3 : 5;
  read.suspended_cards = french ? 0 : 1;
  read.decks = {{"Languages", read.cards}, {"Languages::French", 5}};
  return read;
}
