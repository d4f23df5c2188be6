#ifndef QUIBMAKE_ANKI_PACKAGE_H
#define QUIBMAKE_ANKI_PACKAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Anki's own packages (.apkg, .colpkg): a zip archive holding one
// collection, an SQLite database. A package is read in memory into a text
// deck in UTF-8, one line a card, that read_deck (cards/deck.h) then reads
// as any other deck: the same HTML, media and character rules, --replace,
// --split. Nothing is ever unpacked to disk.

// The most that a package's collection takes, as the zip declares it and
// as zstd decompresses it: far more than any shared deck's collection.
constexpr std::size_t MAX_COLLECTION_BYTES = std::size_t{256} * 1024 * 1024;

// Whether the bytes are a zip archive, as every package is.
bool looks_like_package(std::string_view bytes);

// Whether this build reads packages: false where it was built without
// SQLite, zstd and libzip.
bool package_support();

enum class PackageRefusal {
  none,
  // Built without the libraries.
  no_support,
  not_zip,
  no_collection,
  // A zip entry whose name climbs out of the archive ("../x", "/x").
  climbing_path,
  // Declared or decompressed past MAX_COLLECTION_BYTES.
  collection_too_large,
  // The zip entry, or its zstd frame, does not decode.
  undecodable_collection,
  // SQLite cannot open it.
  unreadable_collection,
  // It opens, but its tables are not a collection's.
  other_schema,
  // A note with more fields than its note type names.
  too_many_fields,
  // --deck names no deck of the package.
  unknown_deck,
  // --columns names a field that no note type of the picked cards has.
  unknown_field,
  // The package's own file could not be read at some place.
  cannot_read,
};

// What a user picks, in UTF-8: the deck by its full name
// ("Languages::French", with its subdecks), empty for every deck; the two
// fields by name in place of the templates, both empty for the templates.
struct PackageChoices {
  std::string deck;
  std::string question_field;
  std::string answer_field;
};

// A deck of the package, by its full name, and the cards read from it and
// its subdecks.
struct PackageDeck {
  std::string name;
  int cards = 0;
};

// A card that cannot be rendered: its template names a field that its note
// type lacks. `card` counts from 1 among the cards read.
struct PackageCardProblem {
  int card = 0;
  std::string template_name;
  std::string field;
};

struct PackageRead {
  PackageRefusal refusal = PackageRefusal::none;
  // For a refusal, what was found, in words for its message ("" where the
  // refusal says it all): the library's own text, the entry's name, the
  // deck or field as given.
  std::string detail;
  // The entry read: "collection.anki21b", "collection.anki21" or
  // "collection.anki2".
  std::string collection;
  // The deck for read_deck: its header lines, then one line a card, in
  // the order of the notes' creation, then of the cards' templates.
  std::string deck_text;
  // Every deck of the package that holds cards, itself or in its subdecks,
  // in the order of their names, each with the cards read from it and its
  // subdecks (none where --deck picked another); a card in a filtered deck
  // counts for the deck it came from, which is all the filtered deck holds.
  std::vector<PackageDeck> decks;
  int cards = 0;
  int notes = 0;
  int suspended_cards = 0;
  // Cards whose fields named media ([sound:...], <img>): the media are
  // never read.
  int media_cards = 0;
  std::vector<PackageCardProblem> problems;
};

// `file_name` is UTF-8, a path or a name alone: with every deck read, the
// quiz is named by it without its extension.
PackageRead read_package(std::string_view bytes, std::string_view file_name,
                         const PackageChoices& choices);

// The deck of `deck_text`'s header lines and its cards [first, first +
// count), counted from 0: a package's cards go into quizzes a part at a
// time, so that reading them takes a quiz's memory, not the package's.
std::string deck_text_part(std::string_view deck_text, std::size_t first, std::size_t count);

// A package's bytes, read at any place: a package of hundreds of MB of
// media is never loaded whole, only its directory and its collection.
class PackageBytes {
 public:
  virtual ~PackageBytes() = default;
  // False where the size cannot be told.
  virtual bool size(std::uint64_t& size) = 0;
  // Reads up to `capacity` bytes at `offset`: how many, 0 past the end, -1
  // where the read failed.
  virtual long read_at(std::uint64_t offset, unsigned char* block, std::size_t capacity) = 0;
  // The system's words for the last failure.
  virtual std::string failure_reason() const = 0;
};

// The same from bytes read at their places; a read that fails refuses the
// package as cannot_read, its detail the system's words.
PackageRead read_package(PackageBytes& bytes, std::string_view file_name,
                         const PackageChoices& choices);

#endif
