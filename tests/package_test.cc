// Anki's packages, made here by make_anki_package from Anki's schema and
// read by the built quibcards in a fresh folder: the whole question file,
// standard error and exit status are compared with bytes written out here,
// and a package refused leaves the folder as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

const Program QUIBCARDS{QUIBCARDS_PROGRAM, false};

// Every deck of the sample package: the cards in the order of their
// notes, a reversed note's two cards, a cloze note's card for each number
// with its Back Extra after the text, the suspended card and the card in
// a filtered deck among them.
const std::string CARDS =
    "Hello in German?\r\nHallo\r\n"
    "Thank you in German?\r\nDanke\r\n"
    "chat\r\ncat\r\n"
    "cat\r\nchat\r\n"
    "dog\r\n\"chien\"\r\n"
    "[...] is the capital of France\r\nParis is the capital of France - Geography\r\n"
    "Paris is the capital of [...]\r\nParis is the capital of France - Geography";

class AnkiPackages : public ProgramFolder {
 public:
  AnkiPackages() : ProgramFolder("/tmp/quibcards-package-test-XXXXXX") {}

  void make(const std::string& name, const std::string& kind, const std::string& notes = "") {
    std::vector<std::string> arguments{name, kind};
    if (!notes.empty()) arguments.push_back(notes);
    Finished made =
        finish_program(start_program({MAKE_ANKI_PACKAGE, false}, arguments, "", true, {}));
    ASSERT_EQ(made.status, 0) << made.errors;
  }
  Finished quibcards(const std::vector<std::string>& arguments) {
    return finish_program(start_program(QUIBCARDS, arguments, "", true, {}));
  }
};

// The same cards from an older collection, also one whose header says
// write-ahead logging, and from a newer one whose stub collection.anki2
// would give a single card asking to update Anki.
TEST_F(AnkiPackages, OlderAndNewerCollectionsGiveTheSameQuestionFile) {
  const struct {
    const char* kind;
    const char* name;
    const char* collection;
  } packages[] = {{"legacy", "deck.apkg", "collection.anki2"},
                  {"wal", "deck.apkg", "collection.anki2"},
                  {"modern", "deck.colpkg", "collection.anki21b"}};
  for (const auto& package : packages) {
    SCOPED_TRACE(package.kind);
    make(package.name, package.kind);
    Finished run = quibcards({package.name});
    EXPECT_EQ(run.output, "deck\r\n" + CARDS);
    EXPECT_EQ(run.errors, "quibcards: " + std::string(package.name) + ": " + package.collection +
                              ": 7 cards of 5 notes; 1 suspended card read\n"
                              "quibcards: " +
                              package.name +
                              ": deck Languages: 7 cards\n"
                              "quibcards: " +
                              package.name +
                              ": deck Languages::French: 5 cards\n"
                              "quibcards: " +
                              package.name +
                              ": 7 cards for the database deck; HTML removed from 3 cards\n");
    EXPECT_EQ(run.status, 0);
  }
}

// --deck picks a deck with its subdecks, and names the quiz by its last
// part; a card in a filtered deck belongs to the deck it came from.
// --columns picks two fields by name, one card a note.
TEST_F(AnkiPackages, DeckAndColumnsPick) {
  make("deck.apkg", "legacy");
  Finished french = quibcards({"--deck", "Languages::French", "deck.apkg"});
  EXPECT_EQ(french.output,
            "French\r\nchat\r\ncat\r\ncat\r\nchat\r\ndog\r\n\"chien\"\r\n"
            "[...] is the capital of France\r\n"
            "Paris is the capital of France - Geography\r\n"
            "Paris is the capital of [...]\r\n"
            "Paris is the capital of France - Geography");
  EXPECT_EQ(french.errors,
            "quibcards: deck.apkg: collection.anki2: 5 cards of 3 notes\n"
            "quibcards: deck.apkg: deck Languages: 5 cards\n"
            "quibcards: deck.apkg: deck Languages::French: 5 cards\n"
            "quibcards: deck.apkg: 5 cards for the database French; HTML removed from 2 cards\n");
  EXPECT_EQ(french.status, 0);

  Finished languages = quibcards({"--deck", "Languages", "-o", "quiz.txt", "deck.apkg"});
  EXPECT_EQ(languages.status, 0);
  EXPECT_EQ(read_file("quiz.txt"), "Languages\r\n" + CARDS);

  Finished reversed = quibcards({"--columns", "Back,Front", "--deck", "Languages", "deck.apkg"});
  EXPECT_EQ(reversed.output,
            "Languages\r\nHallo\r\nHello in German?\r\nDanke\r\nThank you in German?\r\n"
            "cat\r\nchat\r\n\"chien\"\r\ndog\r\n\r\n\r\n");
  EXPECT_EQ(reversed.errors,
            "quibcards: deck.apkg: card 5's question is empty\n"
            "quibcards: deck.apkg: card 5's answer is empty\n"
            "quibcards: deck.apkg: collection.anki2: 5 cards of 5 notes; 1 suspended card read\n"
            "quibcards: deck.apkg: deck Languages: 5 cards\n"
            "quibcards: deck.apkg: deck Languages::French: 3 cards\n"
            "quibcards: deck.apkg: 5 cards for the database Languages; HTML removed from 1 card\n");
  EXPECT_EQ(reversed.status, 0);
}

// The media are never read; the cards that name them are counted. A
// card of a Basic note shows a cloze's braces as Anki does, as they stand.
TEST_F(AnkiPackages, MediaAreCountedNotRead) {
  make("media.apkg", "media");
  Finished run = quibcards({"media.apkg"});
  EXPECT_EQ(run.output,
            "media\r\n" + CARDS + "\r\nWho sings?\r\nCallas\r\nAnki writes {{c1::a cloze}}\r\nso");
  EXPECT_EQ(run.errors,
            "quibcards: media.apkg: collection.anki2: 9 cards of 7 notes; 1 suspended card read; "
            "1 card names media, not read\n"
            "quibcards: media.apkg: deck Languages: 9 cards\n"
            "quibcards: media.apkg: deck Languages::French: 5 cards\n"
            "quibcards: media.apkg: 9 cards for the database media; HTML removed from 5 cards; "
            "2 media references dropped\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(listing(), std::vector<std::string>{"media.apkg"});
}

// Each refusal is one message, exit 1, and the folder as it was: the old
// question file keeps its bytes and nothing else appears.
TEST_F(AnkiPackages, BadPackagesAreRefusedAndNothingIsWritten) {
  const struct {
    const char* kind;
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {"not-zip", {}, "not a zip archive, as every Anki package is (Not a zip archive)"},
      {"no-collection", {}, "an Anki package holds a collection, and this zip archive has none"},
      {"not-sqlite",
       {},
       "its collection collection.anki21 is no database that SQLite can open "
       "(file is not a database)"},
      {"bad-zstd",
       {},
       "its collection collection.anki21b does not decompress (Unsupported frame parameter)"},
      {"zstd-bomb",
       {},
       "its collection collection.anki21b is larger than the 256 MiB that quibcards reads"},
      {"other-schema",
       {},
       "its collection collection.anki2 is not an Anki collection (no table notes)"},
      {"too-many-fields",
       {},
       "its collection collection.anki2 has a note with more fields than its note type Basic "
       "names"},
      {"bomb",
       {},
       "its collection collection.anki2 is larger than the 256 MiB that quibcards reads"},
      {"climbing", {}, "refused: the zip archive names ../x, a path that climbs out of it"},
      {"legacy",
       {"--deck", "French"},
       "no deck French in the package: --deck takes a deck's full name, as Languages::French"},
      {"legacy",
       {"--columns", "Front,Verso"},
       "no field Verso in the note types of the cards read: --columns takes two fields by name"},
      {"legacy",
       {"--quiz"},
       "an Anki package takes no --quiz, --field-separator or --card-separator"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    make("deck.apkg", c.kind);
    write_file("quiz.txt", "old quiz\r\n");
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"-o", "quiz.txt", "deck.apkg"});
    Finished run = quibcards(arguments);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "quibcards: deck.apkg: " + c.message + "\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(listing(), (std::vector<std::string>{"deck.apkg", "quiz.txt"}));
    EXPECT_EQ(read_file("quiz.txt"), "old quiz\r\n");
  }
}

// A template that names a field its note type lacks makes that card a
// problem at its place, as Anki shows it with an error; a conditional on
// such a field is only empty. Nothing is written.
TEST_F(AnkiPackages, ATemplateNamingAMissingFieldRefusesItsCards) {
  make("deck.apkg", "missing-field");
  Finished run = quibcards({"deck.apkg"});
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "quibcards: deck.apkg: card 1 (Card 1): its template names Picture, a field its note "
            "type lacks\n"
            "quibcards: deck.apkg: card 2 (Card 1): its template names Picture, a field its note "
            "type lacks\n"
            "quibcards: deck.apkg: card 5 (Card 1): its template names Picture, a field its note "
            "type lacks\n"
            "quibcards: deck.apkg: refused: no question file written, since 3 cards cannot be "
            "made\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(listing(), std::vector<std::string>{"deck.apkg"});
}

// A package of more cards than a quiz holds is refused by its count, or
// with --split read into quizzes a part at a time: each part's cards, its
// name, and a problem named by its card in the whole package.
TEST_F(AnkiPackages, MoreCardsThanAQuizHoldsAreRefusedOrSplit) {
  make("big.apkg", "large", "1501");
  Finished refused = quibcards({"big.apkg"});
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors,
            "quibcards: big.apkg: 1501 cards, more than the 1500 that a quiz holds: --split makes "
            "2 quizzes of them\n");
  EXPECT_EQ(refused.status, 1);

  Finished split = quibcards({"--split", "big.apkg"});
  EXPECT_EQ(split.output, "");
  EXPECT_EQ(split.errors,
            "quibcards: big.apkg: card 1501's answer is empty\n"
            "quibcards: big.apkg: collection.anki21b: 1501 cards of 1501 notes\n"
            "quibcards: big.apkg: deck Languages: 1501 cards\n"
            "quibcards: big.apkg: deck Languages::French: 750 cards\n"
            "quibcards: big.apkg: 1501 cards for the databases big 1 to big 2; HTML removed from "
            "1501 cards\n");
  EXPECT_EQ(split.status, 0);
  std::string first = "big 1";
  for (int card = 1; card <= 1500; ++card) {
    std::string n = std::to_string(card);
    first += "\r\nQuestion number " + n +
             ", a longer text as decks have it, to be read and asked in its turn, with a few "
             "more words to fill a line or two\r\nAnswer number " +
             n +
             ", with some words of its own, as long as an answer is in a shared deck of words "
             "and phrases";
  }
  EXPECT_EQ(read_file("big-1.txt"), first);
  EXPECT_EQ(read_file("big-2.txt"),
            "big 2\r\nQuestion number 1501, a longer text as decks have it, to be read and asked "
            "in its turn, with a few more words to fill a line or two\r\n\r\n");
  EXPECT_EQ(listing(), (std::vector<std::string>{"big-1.txt", "big-2.txt", "big.apkg"}));
}

// Collections that the fuzzer found, a cell of a page broken: unchecked,
// SQLite read past the page, and each run of quibcards could read cards or
// refuse them. Each run refuses them the same way.
TEST_F(AnkiPackages, ABrokenPageIsRefusedByEveryRun) {
  for (const char* input : {"collection-broken-page", "collection-broken-cell"}) {
    SCOPED_TRACE(input);
    make("deck.apkg", "corpus", std::string(PACKAGES_CORPUS) + "/" + input);
    for (int run = 0; run < 20; ++run) {
      Finished read = quibcards({"deck.apkg"});
      ASSERT_EQ(read.errors,
                "quibcards: deck.apkg: its collection collection.anki2 is not an Anki collection "
                "(database disk image is malformed)\n");
      ASSERT_EQ(read.status, 1);
    }
  }
}

// --deck is for packages alone.
TEST_F(AnkiPackages, DeckOfATextDeckIsRefused) {
  write_file("deck.tsv", "a\tb\n");
  Finished run = quibcards({"--deck", "A", "deck.tsv"});
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors,
            "quibcards: deck.tsv: --deck picks a deck of an Anki package, and this is none\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
