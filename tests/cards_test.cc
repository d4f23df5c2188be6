// Runs the built quibcards, and quibmake and quibdump beside it, in a
// fresh folder: the whole standard output, standard error, exit status and
// files are compared with bytes written out here. Built a second time with
// QUIBMAKE_UNDER_WINE, the same cases run the Windows programs under Wine.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/database_bytes.h"
#include "support/mounted_image.h"
#include "support/program_run.h"
#include "version.h"

namespace {

const std::string USAGE =
    "Usage: quibcards [-o FILE] [--replace] [--quiz] [--field-separator S] [--card-separator S] DECK\n";
const std::string HELP =
    USAGE +
    "Turns DECK, flashcards exported from Anki, Quizlet or a spreadsheet (tab-\n"
    "separated, CSV, or as the separators say), into a question file for\n"
    "quibmake, written to standard output or to FILE.\n"
    "\n"
    "  -o FILE                write to FILE, which is replaced only by a whole question file\n"
    "  --replace              replace the characters that have an obvious handheld form\n"
    "  --quiz                 DECK is a question file in UTF-8 or UTF-16: write it line\n"
    "                         by line in the handheld's characters\n"
    "  --field-separator S    S stands between question and answer\n"
    "  --card-separator S     S stands between cards\n"
    "  --help                 show this help and end\n"
    "  --version              show the version and end\n"
    "\n"
    "A separator is a word, tab or newline, or characters as they stand, where\n"
    "\\t is a tab and \\n a line feed (\\n\\n: a blank line).\n"
    "\n"
    "Exit status: 0 when a question file was written, 1 otherwise.\n";

const std::string NO_SUCH_FILE = UNDER_WINE ? "File not found." : std::strerror(ENOENT);

const Program QUIBCARDS{QUIBCARDS_PROGRAM, false};
const Program QUIBDUMP{QUIBDUMP_PROGRAM, false};
const Program QUIBMAKE{QUIBMAKE_PROGRAM, true};

// An Anki export with its header lines, HTML, a sound, a picture and a
// further column, and the question file it becomes.
const std::string ANKI_DECK =
    "#separator:tab\n"
    "#html:true\n"
    "#notetype column:1\n"
    "#deck:Geography::Capitals\n"
    "#columns:Notetype\tFront\tBack\tExtra\n"
    "Basic\tCapital of <b>France</b>?\t<div>Paris</div><div>on the Seine</div>\tyes\n"
    "Basic\t&quot;Caf&eacute;&quot; city\tVienna <img src=\"w.jpg\">[sound:w.mp3]\t\n";
const std::string ANKI_QUESTION_FILE =
    "Capitals\r\nCapital of France?\r\nParis on the Seine\r\n\"Caf\xE9\" city\r\nVienna";
const std::string ANKI_SUMMARY =
    "quibcards: capitals.txt: 2 cards for the database Capitals; HTML removed from 2 cards; "
    "2 media references dropped; 1 field of further columns dropped (Extra)\n";

class Cards : public ProgramFolder {
 public:
  Cards() : ProgramFolder("/tmp/quibcards-test-XXXXXX") {}

  Finished run(const Program& program, const std::vector<std::string>& arguments,
               const std::function<void()>& in_child = {}) {
    return finish_program(start_program(program, arguments, "", true, in_child));
  }
  Finished quibcards(const std::vector<std::string>& arguments,
                     const std::function<void()>& in_child = {}) {
    return run(QUIBCARDS, arguments, in_child);
  }
};

TEST_F(Cards, HelpVersionAndWrongUsage) {
  Finished help = quibcards({"--help"});
  EXPECT_EQ(help.output, program_text(HELP));
  EXPECT_EQ(help.errors, "");
  EXPECT_EQ(help.status, 0);
  Finished version = quibcards({"deck.tsv", "--version"});
  EXPECT_EQ(version.output, program_text("quibcards " QUIBMAKE_VERSION "\n"));
  EXPECT_EQ(version.status, 0);

  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } wrong[] = {
      {{}, "no deck given"},
      {{"a.tsv", "b.tsv"}, "more than one deck given"},
      {{"a.tsv", "-x"}, "unknown option -x"},
      {{"a.tsv", "-o"}, "-o needs a file"},
      {{"a.tsv", "--field-separator"}, "--field-separator needs a separator"},
      {{"a.tsv", "--card-separator", ""}, "--card-separator needs a separator"},
      {{"-o", "x", "-o", "y", "a.tsv"}, "-o is given twice"},
      {{"--quiz", "--field-separator", ",", "a.txt"},
       "--quiz takes no separator: a question file has one card a line"},
  };
  for (const auto& c : wrong) {
    SCOPED_TRACE(c.problem);
    Finished run = quibcards(c.arguments);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "quibcards: " + c.problem + "\n" + USAGE);
    EXPECT_EQ(run.status, 1);
  }
  EXPECT_EQ(listing(), std::vector<std::string>{});
}

// The question file on standard output, and quibmake converts it into the
// database written out here.
TEST_F(Cards, AnAnkiExportBecomesAQuestionFileThatQuibmakeConverts) {
  write_file("capitals.txt", ANKI_DECK);
  Finished cards = quibcards({"capitals.txt"});
  EXPECT_EQ(cards.output, ANKI_QUESTION_FILE);
  EXPECT_EQ(cards.errors, ANKI_SUMMARY);
  EXPECT_EQ(cards.status, 0);

  write_file("capitals.q", cards.output);
  Finished made = run(QUIBMAKE, {"capitals.q"});
  EXPECT_NE(made.output.find("Questions converted: 2\n"), std::string::npos) << made.output;
  EXPECT_EQ(read_file("capitals.pdb"),
            database("Capitals\n",
                     {"Capital of France?", "Paris on the Seine", "\"Caf\xE9\" city", "Vienna"}));
}

TEST_F(Cards, EachFormatOnTheCommandLine) {
  const struct {
    const char* what;
    const char* file_name;
    std::vector<std::string> options;
    std::string deck;
    std::string question_file;
    std::string errors;
  } cases[] = {
      {"a Quizlet export with custom separators",
       "quizlet.txt",
       {"--field-separator", " - ", "--card-separator", "\\n\\n"},
       "dog - der Hund\nder K\xC3\xB6ter\n\ncat - die Katze\n",
       "quizlet\r\ndog\r\nder Hund der K\xF6ter\r\ncat\r\ndie Katze",
       "quibcards: quizlet.txt: 2 cards for the database quizlet; "
       "1 field with line breaks joined\n"},
      {"a CSV in the handheld's characters, quotes doubled and a line break in quotes",
       "Words.csv",
       {},
       "\"Hello, world\",\"a \"\"greeting\"\"\r\non two lines\"\r\ncaf\xE9,\x80 3\r\n",
       "Words\r\nHello, world\r\na \"greeting\" on two lines\r\ncaf\xE9\r\n\x80 3",
       "quibcards: Words.csv: 2 cards for the database Words; "
       "1 field with line breaks joined\n"},
      {"a semicolon CSV in UTF-16",
       "preise.csv",
       {},
       std::string("\xFF\xFE"
                   "a\0;\0b\0,\0c\0;\0\n\0",
                   16),
       "preise\r\na\r\nb,c",
       "quibcards: preise.csv: 1 card for the database preise\n"},
      {"a cloze deck, its last answer empty",
       "cloze.tsv",
       {"--field-separator", "tab"},
       "{{c1::Paris::city}} is in {{c2::France}}\t\nlast\t\n",
       "cloze\r\n[city] is in [...]\r\nParis is in France\r\nlast\r\n\r\n",
       "quibcards: cloze.tsv:2:1: card 2's answer is empty\n"
       "quibcards: cloze.tsv: 2 cards for the database cloze; "
       "1 cloze turned into questions\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(c.file_name, c.deck);
    std::vector<std::string> arguments = c.options;
    arguments.push_back(c.file_name);
    Finished cards = quibcards(arguments);
    EXPECT_EQ(cards.output, c.question_file);
    EXPECT_EQ(cards.errors, c.errors);
    EXPECT_EQ(cards.status, 0);
  }
  // -o - is standard output.
  Finished dashed = quibcards({"-o", "-", "cloze.tsv"});
  EXPECT_EQ(dashed.output, "cloze\r\n[city] is in [...]\r\nParis is in France\r\nlast\r\n\r\n");
  EXPECT_EQ(dashed.status, 0);
  EXPECT_FALSE(exists("-"));
}

// A character the handheld cannot show refuses the deck: nothing is
// written and an old question file stays as it was, byte for byte.
TEST_F(Cards, ACharacterOutsideTheSetRefusesTheDeck) {
  const std::string old_file = "Old\r\nq\r\na";
  write_file("quiz.txt", old_file);
  write_file("deck.tsv", "ok\tfine\nx\t\xD0\x9F\xD1\x80 &#x2212;1\n");
  for (bool to_file : {false, true}) {
    SCOPED_TRACE(to_file);
    Finished cards = quibcards(to_file ? std::vector<std::string>{"-o", "quiz.txt", "deck.tsv"}
                                       : std::vector<std::string>{"deck.tsv"});
    EXPECT_EQ(cards.output, "");
    EXPECT_EQ(cards.errors,
              "quibcards: deck.tsv:2:3: U+041F, which is not among the handheld's characters\n"
              "quibcards: deck.tsv:2:4: U+0440, which is not among the handheld's characters\n"
              "quibcards: deck.tsv:2:6: U+2212, which is not among the handheld's characters\n"
              "quibcards: deck.tsv: refused: no question file written, since the handheld "
              "cannot show every character\n");
    EXPECT_EQ(cards.status, 1);
    EXPECT_EQ(read_file("quiz.txt"), old_file);
    EXPECT_EQ(listing(), (std::vector<std::string>{"deck.tsv", "quiz.txt"}));
  }

  // --replace mends what has an obvious handheld form, and no letter.
  write_file("dashes.tsv", "\xEF\xAC\x81ne\t&#x2212;1\xE2\x80\x89\xEF\xBC\xA1\n");
  Finished replaced = quibcards({"--replace", "-o", "quiz.txt", "dashes.tsv"});
  EXPECT_EQ(replaced.errors,
            "quibcards: dashes.tsv: 1 card for the database dashes; "
            "HTML removed from 1 card\n");
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(read_file("quiz.txt"), "dashes\r\nfine\r\n-1 A");
  EXPECT_EQ(quibcards({"--replace", "deck.tsv"}).status, 1);
}

// --quiz: a question file saved in UTF-8 or UTF-16 comes out line by line
// in the handheld's characters, which quibmake converts as they stand; a
// character the handheld lacks refuses it as it refuses a deck, and
// --replace and -o work as for decks.
TEST_F(Cards, QuizTurnsAUtf8OrUtf16QuestionFileIntoTheHandheldsCharacters) {
  const struct {
    const char* name;
    std::string file;
    std::string question_file;
    std::string read_as;
  } rows[] = {
      {"UTF-8, a line feed at the end", "Gr\xC3\xBC\xC3\x9F" "e\nCaf\xC3\xA9?\nOui\n",
       "Gr\xFC\xDF" "e\r\nCaf\xE9?\r\nOui\r\n", "UTF-8"},
      {"UTF-8 with a mark, CR LF, an empty line",
       "\xEF\xBB\xBFN\r\n\r\ne\xCC\x81t\xC3\xA9",  // e and a combining acute
       "N\r\n\r\n\xE9t\xE9", "UTF-8"},
      {"UTF-16 little-endian with its mark", std::string("\xFF\xFEN\0\n\0\xFC\0", 8),
       "N\r\n\xFC", "UTF-16"},
      {"already the handheld's characters", "N\nGr\xFC\xDF" "e", "N\r\nGr\xFC\xDF" "e",
       "the handheld's characters"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    write_file("quiz.txt", row.file);
    Finished cards = quibcards({"--quiz", "quiz.txt"});
    EXPECT_EQ(cards.output, row.question_file);
    EXPECT_EQ(cards.errors, "quibcards: quiz.txt: a question file in " + row.read_as +
                                ", written in the handheld's characters\n");
    EXPECT_EQ(cards.status, 0);
  }

  write_file("quiz.txt", "Quiz\nWhat is 2\xE2\x80\x93" "2?\n0 \xE2\x86\x92 none\n");
  Finished refused = quibcards({"--quiz", "-o", "out.txt", "quiz.txt"});
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors,
            "quibcards: quiz.txt:3:3: U+2192, which is not among the handheld's characters\n"
            "quibcards: quiz.txt: refused: no question file written, since the handheld "
            "cannot show every character\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(listing(), std::vector<std::string>{"quiz.txt"});

  write_file("quiz.txt", "Quiz\nWhat is 2\xE2\x80\x90" "2?\n0\n");
  Finished replaced = quibcards({"--quiz", "--replace", "-o", "out.txt", "quiz.txt"});
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(read_file("out.txt"), "Quiz\r\nWhat is 2-2?\r\n0\r\n");
  Finished converted = run(QUIBMAKE, {"out.txt"});
  EXPECT_EQ(read_file("out.pdb"), database("Quiz\n", {"What is 2-2?", "0"}));
}

TEST_F(Cards, LongLinesAndTooManyCardsAreListedAndWritten) {
  std::string deck = "q\t" + repeat('a', 201) + "\n";
  for (int k = 0; k < 1501; ++k) deck += "q\ta\n";
  write_file("big.tsv", deck);
  Finished cards = quibcards({"-o", "big.txt", "big.tsv"});
  EXPECT_EQ(cards.output, "");
  EXPECT_EQ(cards.errors,
            "quibcards: big.tsv:1:3: card 1's answer has 201 characters, more than the 200 "
            "that quibmake takes\n"
            "quibcards: big.tsv:1501:1: cards 1501 to 1502 are past the 1500 that quibmake "
            "takes\n"
            "quibcards: big.tsv: 1502 cards for the database big\n");
  EXPECT_EQ(cards.status, 0);
  std::string expected = "big\r\nq\r\n" + repeat('a', 201);
  for (int k = 0; k < 1501; ++k) expected += "\r\nq\r\na";
  EXPECT_EQ(read_file("big.txt"), expected);
}

TEST_F(Cards, FilesThatCannotBeReadOrWritten) {
  write_file("huge.tsv", repeat('x', 4 * 1024 * 1024 + 1));
  Finished huge = quibcards({"huge.tsv"});
  EXPECT_EQ(huge.output, "");
  EXPECT_EQ(huge.errors,
            "quibcards: huge.tsv: larger than any deck that quibcards reads (4 MiB)\n");
  EXPECT_EQ(huge.status, 1);
  std::remove(path("huge.tsv").c_str());

  Finished missing = quibcards({"missing.tsv"});
  EXPECT_EQ(missing.errors, "quibcards: missing.tsv: cannot be opened: " + NO_SUCH_FILE + "\n");
  EXPECT_EQ(missing.status, 1);

  write_file("deck.tsv", "q\ta\n");
  Finished itself = quibcards({"-o", "deck.tsv", "deck.tsv"});
  EXPECT_EQ(itself.errors, "quibcards: deck.tsv: the output file is the deck itself\n");
  EXPECT_EQ(itself.status, 1);
  EXPECT_EQ(read_file("deck.tsv"), "q\ta\n");
  EXPECT_EQ(listing(), std::vector<std::string>{"deck.tsv"});
}

#ifndef QUIBMAKE_UNDER_WINE
// A file size limit makes the write fail after the temporary file is
// made: the old question file stays whole and nothing else is left.
TEST_F(Cards, FailedWriteKeepsTheOldFile) {
  write_file("deck.tsv", "q\ta\n");
  write_file("quiz.txt", "old question file");
  Finished limited = quibcards({"-o", "quiz.txt", "deck.tsv"}, [] {
    struct rlimit limit = {4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(limited.errors, "quibcards: quiz.txt: cannot be written: File too large\n");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(read_file("quiz.txt"), "old question file");
  EXPECT_EQ(listing(), (std::vector<std::string>{"deck.tsv", "quiz.txt"}));
}
#endif

#ifndef QUIBMAKE_UNDER_WINE
// On exFAT through exfat-fuse, each spelling of a folder or a name has its
// own inode number, so the deck's identity cannot tell that -o names it:
// `-o SUB/deck.txt sub/deck.txt` and a name in another non-ASCII letter case
// once replaced the deck with its own question file.
class CardsOnExfat : public Cards {
 public:
  void SetUp() override {
    Cards::SetUp();
    if (IsSkipped()) return;
    std::string why = stick_.mount(MountedImage::Kind::exfat, folder_, "stick");
    if (!why.empty()) GTEST_SKIP() << why;
  }
  void TearDown() override {
    stick_.unmount();
    Cards::TearDown();
  }

 private:
  MountedImage stick_;
};

TEST_F(CardsOnExfat, TheDeckItselfIsRefusedInAnySpelling) {
  ASSERT_EQ(mkdir(path("stick/sub").c_str(), 0755), 0);
  struct Case {
    std::string deck;
    std::string output;
  };
  const Case cases[] = {
      {"stick/sub/deck.txt", "stick/SUB/deck.txt"},
      {"stick/sub/deck.txt", "stick/Sub/DECK.txt"},
      {"stick/sub/\xC3\xA4.txt", "stick/sub/\xC3\x84.txt"},
      {"stick/sub/\xC3\xA4.txt", "stick/SUB/\xC3\x84.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    write_file(c.deck, "q\ta\n");
    std::vector<std::string> before = listing("stick/sub");
    Finished refused = quibcards({"-o", c.output, c.deck});
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, "quibcards: " + c.output + ": the output file is the deck itself\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(read_file(c.deck), "q\ta\n");
    EXPECT_EQ(listing("stick/sub"), before);
  }
  EXPECT_EQ(listing("stick/sub"), (std::vector<std::string>{"deck.txt", "\xC3\xA4.txt"}));
  EXPECT_EQ(listing("stick"), std::vector<std::string>{"sub"});
}
#endif

// quibdump --cards writes a quiz as a deck, with quibdump's safety.
TEST_F(Cards, QuibdumpWritesTheQuizAsADeck) {
  write_file("quiz.pdb", database("Capitals\n", {"Caf\xE9 \x80?", "a\tb", "\"quoted\" start",
                                                 "say \"hi\"", "last question"}));
  const std::string deck =
      "Caf\xC3\xA9 \xE2\x82\xAC?\t\"a\tb\"\n\"\"\"quoted\"\" start\"\tsay \"hi\"\nlast "
      "question\t\n";
  Finished out = run(QUIBDUMP, {"--cards", "quiz.pdb"});
  EXPECT_EQ(out.output, deck);
  EXPECT_EQ(out.errors, "");
  EXPECT_EQ(out.status, 0);

  write_file("quiz.tsv", "old deck");
  Finished to_file = run(QUIBDUMP, {"quiz.pdb", "--cards", "-o", "quiz.tsv"});
  EXPECT_EQ(to_file.output, "");
  EXPECT_EQ(to_file.errors, "");
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(read_file("quiz.tsv"), deck);

  Finished itself = run(QUIBDUMP, {"--cards", "-o", "quiz.pdb", "quiz.pdb"});
  EXPECT_EQ(itself.errors, "quibdump: quiz.pdb: the output file is the database itself\n");
  EXPECT_EQ(itself.status, 1);
  write_file("bad.pdb", "not a database");
  Finished refused = run(QUIBDUMP, {"--cards", "-o", "quiz.tsv", "bad.pdb"});
  EXPECT_EQ(refused.errors, "quibdump: bad.pdb: too short for a database header\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(read_file("quiz.tsv"), deck);
  EXPECT_EQ(listing(), (std::vector<std::string>{"bad.pdb", "quiz.pdb", "quiz.tsv"}));
}

// On a terminal the deck shows as the characters it holds, and no byte of
// it steers the screen; piped, it is its bytes.
TEST_F(Cards, QuibdumpShowsADeckOnATerminal) {
  write_file("quiz.pdb", database("N\n", {"caf\xE9 \x1B[2J", "\x80"}));
  int terminal;
  int screen;
  ASSERT_EQ(openpty(&terminal, &screen, nullptr, nullptr, nullptr), 0);
  struct termios mode;
  ASSERT_EQ(tcgetattr(screen, &mode), 0);
  cfmakeraw(&mode);
  ASSERT_EQ(tcsetattr(screen, TCSANOW, &mode), 0);
  Finished on_terminal = run(QUIBDUMP, {"--cards", "quiz.pdb"}, [&] {
    dup2(screen, 1);
    close(screen);
    close(terminal);
  });
  close(screen);
  EXPECT_EQ(on_terminal.status, 0);
  std::string drawn;
  struct pollfd ready {
    terminal, POLLIN, 0
  };
  char chunk[4096];
  while (poll(&ready, 1, UNDER_WINE ? 5000 : 1000) > 0) {
    ssize_t got = read(terminal, chunk, sizeof chunk);
    if (got <= 0) break;
    drawn.append(chunk, got);
  }
  close(terminal);
  // A Windows console draws the tab as blanks up to the next tab stop.
  EXPECT_EQ(UNDER_WINE ? screen_text(drawn) : drawn, UNDER_WINE
                                                         ? "caf\xC3\xA9 ?[2J       \xE2\x82\xAC\n"
                                                         : "caf\xC3\xA9 ?[2J\t\xE2\x82\xAC\n");
  EXPECT_EQ(run(QUIBDUMP, {"--cards", "quiz.pdb"}).output, "caf\xC3\xA9 \x1B[2J\t\xE2\x82\xAC\n");
}

// A quiz saved as a deck and read back gives the same question and answer
// lines; the name then comes from the deck's file name.
TEST_F(Cards, RoundTripThroughADeck) {
  const std::string lines =
      "What is the capital of France?\r\nParis\r\n"
      "Caf\xE9 cr\xE8me, \x80 3.50 \x85 \x93quoted\x94\r\nIt's \"fine\" & < ok >\r\n"
      "{c1} [sound] #not first\r\n1 < 2 > 0; a,b|c\r\n"
      "q\r\na";
  write_file("quiz.txt", "Quiz\r\n" + lines);
  run(QUIBMAKE, {"quiz.txt"});
  ASSERT_TRUE(exists("quiz.pdb"));
  Finished saved = run(QUIBDUMP, {"--cards", "-o", "Back.tsv", "quiz.pdb"});
  ASSERT_EQ(saved.status, 0) << saved.errors;
  Finished read = quibcards({"Back.tsv"});
  EXPECT_EQ(read.output, "Back\r\n" + lines);
  EXPECT_EQ(read.errors, "quibcards: Back.tsv: 4 cards for the database Back\n");
  EXPECT_EQ(read.status, 0);
}

}  // namespace
