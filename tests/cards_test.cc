// Runs the built quibcards, and quibmake and quibdump beside it, in a
// fresh folder: the whole standard output, standard error, exit status and
// files are compared with bytes written out here. Built a second time with
// QUIBMAKE_UNDER_WINE, the same cases run the Windows programs under Wine.

#include <algorithm>

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "support/database_bytes.h"
#include "support/mounted_image.h"
#include "support/program_run.h"
#include "version.h"

namespace {

const std::string USAGE =
    "Usage: quibcards [-o FILE] [--replace] [--quiz] [--field-separator S] [--card-separator S]\n"
    "                 [--columns Q,A] [--deck NAME] [--split] DECK\n";
const std::string HELP =
    USAGE +
    "Turns DECK, flashcards exported from Anki, Quizlet or a spreadsheet (tab-\n"
    "separated, CSV, or as the separators say) or an Anki package (.apkg,\n"
    ".colpkg), into a question file for quibmake, written to standard output\n"
    "or to FILE.\n"
    "\n"
    "  -o FILE                write to FILE, which is replaced only by a whole question file\n"
    "  --replace              replace the characters that have an obvious handheld form\n"
    "  --quiz                 DECK is a question file in UTF-8 or UTF-16: write it line\n"
    "                         by line in the handheld's characters\n"
    "  --field-separator S    S stands between question and answer\n"
    "  --card-separator S     S stands between cards\n"
    "  --columns Q,A          the question's and the answer's column, by number or name;\n"
    "                         of a package, two fields by name, one card a note\n"
    "  --deck NAME            of a package, only the deck NAME (as A::B) and its subdecks\n"
    "  --split                write a deck of more than 1500 cards as quizzes NAME-1.txt,\n"
    "                         NAME-2.txt ..., NAME from FILE or else from DECK\n"
    "  --help                 show this help and end\n"
    "  --version              show the version and end\n"
    "\n"
    "A separator is a word, tab or newline, or characters as they stand, where\n"
    "\\t is a tab and \\n a line feed (\\n\\n: a blank line).\n"
    "\n"
    "Exit status: 0 when a question file was written, 1 otherwise.\n";

// The reason that the system gives for a missing file, which the programs put at the end of their
// own message; it differs between the two builds.
const std::string NO_SUCH_FILE = UNDER_WINE ? "File not found." : std::strerror(ENOENT);

std::string repeat_text(const std::string& text, int count) {
  std::string repeated;
  for (int k = 0; k < count; ++k) repeated += text;
  return repeated;
}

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
// The name is the last part of the #deck path, not the file's name, which has a small c. The two
// div blocks are joined by a blank, &eacute; is the single byte 0xE9, and no line end follows the
// last answer.
const std::string ANKI_QUESTION_FILE =
    "Capitals\r\nCapital of France?\r\nParis on the Seine\r\n\"Caf\xE9\" city\r\nVienna";
// Both cards count for HTML: the first for its tags, the second for its entities and img. The
// picture and the sound are the 2 media references. Only the first card's Extra (yes) counts as a
// dropped field, since the second's is empty.
const std::string ANKI_SUMMARY =
    "quibcards: capitals.txt: 2 cards for the database Capitals; HTML removed from 2 cards; "
    "2 media references dropped; 1 field of further columns dropped (Extra)\n";

// GoogleTest makes a new fixture for each case, so a case finds only the files that it wrote
// itself.
class Cards : public ProgramFolder {
 public:
  Cards() : ProgramFolder("/tmp/quibcards-test-XXXXXX") {}

  // `in_child` is handed on to start_program. The cases use it for what must hold for the program
  // alone and not for the test: a file size limit, or another standard output.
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
      {{"a.tsv", "--columns", "3"}, "--columns needs two columns, as Q,A"},
      {{"a.tsv", "--columns", ",2"}, "--columns needs two columns, as Q,A"},
      {{"--columns", "1,2", "--columns", "2,1", "a.tsv"}, "--columns is given twice"},
      {{"a.apkg", "--deck", ""}, "--deck needs a deck's name"},
      {{"--split", "-o", "-", "a.tsv"}, "--split writes files, never -o -"},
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

  // quibmake gets what quibcards really wrote, not the constant, so the two programs are tested as
  // a chain.
  write_file("capitals.q", cards.output);
  Finished made = run(QUIBMAKE, {"capitals.q"});
  EXPECT_NE(made.output.find("Questions converted: 2\n"), std::string::npos) << made.output;
  // quibmake names the database file after the question file, capitals.q giving capitals.pdb, and
  // stores the name with its line feed.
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
       "cloze\r\n[city] is in France\r\nParis is in France\r\nParis is in [...]\r\n"
       "Paris is in France\r\nlast\r\n\r\n",
       "quibcards: cloze.tsv:2:1: card 3's answer is empty\n"
       "quibcards: cloze.tsv: 3 cards from 2 notes for the database cloze\n"},
      {"an Anki header with a vim line and an unknown key, then a comment",
       "spanish.txt",
       {},
       "# vim: set noet ts=20:\n#separator:tab\n#html:true\n#Name: Week 3\n"
       "#deck:\"Spanish::Week 3\"\nhola\thello\n# review twice\n\"#1 rule?\"\talways\n",
       "Week 3\r\nhola\r\nhello\r\n#1 rule?\r\nalways",
       "quibcards: spanish.txt: 2 cards for the database Week 3; 1 comment skipped; "
       "2 header lines skipped\n"},
      {"a Quizlet export with & between fields and between cards",
       "quizlet-export.txt",
       {"--field-separator", "&", "--card-separator", "&"},
       "der Hund&the dog&#1 die Katze&the cat&das Haus&the house&",
       "quizlet-export\r\nder Hund\r\nthe dog\r\n#1 die Katze\r\nthe cat\r\ndas Haus\r\n"
       "the house",
       "quibcards: quizlet-export.txt: 3 cards for the database quizlet-export\n"},
      {"ten problems of a kind listed, then how many more, then the summary",
       "empty.tsv",
       {},
       repeat_text("q\t\n", 11) + repeat('x', 201) + "\ta\nq\t\n",
       "empty\r\n" + repeat_text("q\r\n\r\n", 11) + repeat('x', 201) + "\r\na\r\nq\r\n\r\n",
       "quibcards: empty.tsv:1:1: card 1's answer is empty\n"
       "quibcards: empty.tsv:2:1: card 2's answer is empty\n"
       "quibcards: empty.tsv:3:1: card 3's answer is empty\n"
       "quibcards: empty.tsv:4:1: card 4's answer is empty\n"
       "quibcards: empty.tsv:5:1: card 5's answer is empty\n"
       "quibcards: empty.tsv:6:1: card 6's answer is empty\n"
       "quibcards: empty.tsv:7:1: card 7's answer is empty\n"
       "quibcards: empty.tsv:8:1: card 8's answer is empty\n"
       "quibcards: empty.tsv:9:1: card 9's answer is empty\n"
       "quibcards: empty.tsv:10:1: card 10's answer is empty\n"
       "quibcards: empty.tsv: \xE2\x80\xA6 and 2 more like these\n"
       "quibcards: empty.tsv:12:1: card 12's question has 201 characters, more than the 200 "
       "that quibmake takes\n"
       "quibcards: empty.tsv: 13 cards for the database empty\n"},
      {"a pipe-separated CSV of a dozen columns, two of them chosen",
       "vocab.csv",
       {"--columns", "3,2"},
       "1|Haus|house|noun|n|H\xC3\xA4user|Das Haus ist alt.|A1|home|das|haus.mp3|de::a1\n"
       "2|Baum|tree|noun|m|B\xC3\xA4ume|\"Der Baum; gr\xC3\xBCn|\"|A1|nature|der||de::a1\n",
       "vocab\r\nhouse\r\nHaus\r\ntree\r\nBaum",
       "quibcards: vocab.csv: 2 cards for the database vocab; "
       "19 fields of further columns dropped\n"},
      {"cards separated by blank lines, an odd run of them before the last",
       "blanks.txt",
       {"--card-separator", "\\n\\n"},
       "q1\ta1\n\n\nq2\t\n",
       "blanks\r\nq1\r\na1\r\nq2\r\n\r\n",
       "quibcards: blanks.txt:4:1: card 2's answer is empty\n"
       "quibcards: blanks.txt: 2 cards for the database blanks\n"},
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
  Finished unknown = quibcards({"--columns", "2,13", "vocab.csv"});
  EXPECT_EQ(unknown.output, "");
  EXPECT_EQ(unknown.errors,
            "quibcards: vocab.csv: no column 13 in the deck: --columns takes a number from 1 "
            "or a name that #columns: gives\n");
  EXPECT_EQ(unknown.status, 1);
  // -o - is standard output.
  Finished dashed = quibcards({"-o", "-", "cloze.tsv"});
  EXPECT_EQ(dashed.output,
            "cloze\r\n[city] is in France\r\nParis is in France\r\nParis is in [...]\r\n"
            "Paris is in France\r\nlast\r\n\r\n");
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
              "cannot show every character\n"
              "quibcards: deck.tsv: 1 of the 3 characters have a handheld form: run again with "
              "--replace\n");
    EXPECT_EQ(cards.status, 1);
    EXPECT_EQ(read_file("quiz.txt"), old_file);
    EXPECT_EQ(listing(), (std::vector<std::string>{"deck.tsv", "quiz.txt"}));
  }

  // --replace mends what has an obvious handheld form: a letter loses the
  // marks the handheld cannot show.
  write_file("dashes.tsv", "\xEF\xAC\x81ne\t&#x2212;1\xE2\x80\x89\xEF\xBC\xA1\n");
  Finished replaced = quibcards({"--replace", "-o", "quiz.txt", "dashes.tsv"});
  EXPECT_EQ(replaced.errors,
            "quibcards: dashes.tsv: 1 card for the database dashes; "
            "HTML removed from 1 card\n");
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(read_file("quiz.txt"), "dashes\r\nfine\r\n-1 A");
  write_file("czech.tsv",
             "\xC4\x8C" "e\xC5\xA1tina\t\xC5\x98" "eka \xE2\x86\x92 \xE2\x89\xA4 \xE2\x89\xA0\n"
             "\xC5\x81\xC3\xB3" "d\xC5\xBA\t\xC5\x91z \xC7\x98 \xC4\xB1 \xC4\x9B\n");
  Finished czech = quibcards({"--replace", "czech.tsv"});
  EXPECT_EQ(czech.output, "czech\r\nCe\x9Atina\r\nReka -> <= !=\r\nL\xF3" "dz\r\noz \xFC i e");
  EXPECT_EQ(czech.errors, "quibcards: czech.tsv: 2 cards for the database czech\n");
  // Cyrillic has none.
  Finished still = quibcards({"--replace", "deck.tsv"});
  EXPECT_EQ(still.errors,
            "quibcards: deck.tsv:2:3: U+041F, which is not among the handheld's characters\n"
            "quibcards: deck.tsv:2:4: U+0440, which is not among the handheld's characters\n"
            "quibcards: deck.tsv: refused: no question file written, since the handheld "
            "cannot show every character\n");
  EXPECT_EQ(still.status, 1);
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
            "cannot show every character\n"
            "quibcards: quiz.txt: 1 of the 1 characters have a handheld form: run again with "
            "--replace\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(listing(), std::vector<std::string>{"quiz.txt"});

  write_file("quiz.txt", "Quiz\nWhat is 2\xE2\x80\x90" "2?\n0\n");
  Finished replaced = quibcards({"--quiz", "--replace", "-o", "out.txt", "quiz.txt"});
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(read_file("out.txt"), "Quiz\r\nWhat is 2-2?\r\n0\r\n");
  Finished converted = run(QUIBMAKE, {"out.txt"});
  EXPECT_EQ(read_file("out.pdb"), database("Quiz\n", {"What is 2-2?", "0"}));
}

TEST_F(Cards, LongLinesAreListedAndWritten) {
  write_file("long.tsv", "q\t" + repeat('a', 201) + "\nq\ta\n");
  Finished cards = quibcards({"-o", "long.txt", "long.tsv"});
  EXPECT_EQ(cards.output, "");
  EXPECT_EQ(cards.errors,
            "quibcards: long.tsv:1:3: card 1's answer has 201 characters, more than the 200 "
            "that quibmake takes\n"
            "quibcards: long.tsv: 2 cards for the database long\n");
  EXPECT_EQ(cards.status, 0);
  EXPECT_EQ(read_file("long.txt"), "long\r\nq\r\n" + repeat('a', 201) + "\r\nq\r\na");
}

// More cards than a quiz holds are refused at once, and --split writes
// them as quizzes of 1500 cards that quibmake takes, each named with its
// number; a part that would be the deck, or one that cannot be written,
// writes none.
TEST_F(Cards, ADeckLargerThanAQuizIsRefusedOrSplit) {
  // As many cards as a quiz holds are one quiz; one more is refused.
  for (int count : {1500, 1501}) {
    SCOPED_TRACE(count);
    std::string cards;
    for (int k = 0; k < count; ++k) cards += "q\ta\n";
    write_file("edge.tsv", cards);
    Finished edge = quibcards({"edge.tsv"});
    EXPECT_EQ(edge.status, count == 1500 ? 0 : 1);
    EXPECT_EQ(edge.output.empty(), count != 1500);
  }
  remove(path("edge.tsv").c_str());
  std::string deck = "#deck:Verbs\n";
  std::string first = "Verbs 1";
  std::string second = "Verbs 2";
  for (int k = 1; k <= 1502; ++k) {
    deck += "q" + std::to_string(k) + "\ta\n";
    (k <= 1500 ? first : second) += "\r\nq" + std::to_string(k) + "\r\na";
  }
  ASSERT_EQ(mkdir(path("out").c_str(), 0755), 0);
  write_file("big.tsv", deck);
  write_file("out/quiz.txt", "old");
  Finished refused = quibcards({"-o", "out/quiz.txt", "big.tsv"});
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors,
            "quibcards: big.tsv: 1502 cards, more than the 1500 that a quiz holds: --split makes "
            "2 quizzes of them\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(listing("out"), std::vector<std::string>{"quiz.txt"});
  EXPECT_EQ(read_file("out/quiz.txt"), "old");

  Finished split = quibcards({"--split", "-o", "out/quiz.txt", "big.tsv"});
  EXPECT_EQ(split.output, "");
  EXPECT_EQ(split.errors, "quibcards: big.tsv: 1502 cards for the databases Verbs 1 to Verbs 2\n");
  EXPECT_EQ(split.status, 0);
  EXPECT_EQ(listing("out"), (std::vector<std::string>{"quiz-1.txt", "quiz-2.txt", "quiz.txt"}));
  EXPECT_EQ(read_file("out/quiz-1.txt"), first);
  EXPECT_EQ(read_file("out/quiz-2.txt"), second);
  EXPECT_EQ(read_file("out/quiz.txt"), "old");

  // Without -o, beside the deck and named for it.
  Finished beside = quibcards({"big.tsv", "--split"});
  EXPECT_EQ(beside.status, 0);
  EXPECT_EQ(read_file("big-2.txt"), second);
  EXPECT_EQ(listing(), (std::vector<std::string>{"big-1.txt", "big-2.txt", "big.tsv", "out"}));

  // A part that would replace the deck refuses them all.
  write_file("all-1.txt", deck);
  Finished itself = quibcards({"--split", "-o", "all.txt", "all-1.txt"});
  EXPECT_EQ(itself.errors, "quibcards: all-1.txt: the output file is the deck itself\n");
  EXPECT_EQ(itself.status, 1);
  EXPECT_EQ(read_file("all-1.txt"), deck);
  EXPECT_EQ(listing(), (std::vector<std::string>{"all-1.txt", "big-1.txt", "big-2.txt", "big.tsv",
                                                 "out"}));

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
// made: the old question file stays whole and nothing else is left. A part
// of --split that the disk cannot take, here the second by a limit that
// the first fits in, writes none of them.
TEST_F(Cards, FailedWriteKeepsTheOldFile) {
  const auto file_size_limit = [](rlim_t bytes) {
    return [bytes] {
      struct rlimit limit = {bytes, bytes};
      setrlimit(RLIMIT_FSIZE, &limit);
    };
  };
  write_file("deck.tsv", "q\ta\n");
  write_file("quiz.txt", "old question file");
  Finished limited = quibcards({"-o", "quiz.txt", "deck.tsv"}, file_size_limit(4));
  EXPECT_EQ(limited.errors, "quibcards: quiz.txt: cannot be written: File too large\n");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(read_file("quiz.txt"), "old question file");
  EXPECT_EQ(listing(), (std::vector<std::string>{"deck.tsv", "quiz.txt"}));

  std::string deck;
  for (int k = 1; k <= 1500; ++k) deck += "q\ta\n";
  for (int k = 1; k <= 1500; ++k) deck += "q\t" + repeat('a', 50) + "\n";
  write_file("big.tsv", deck);
  write_file("big-2.txt", "old part");
  Finished split = quibcards({"--split", "big.tsv"}, file_size_limit(20000));
  EXPECT_EQ(split.errors, "quibcards: big-2.txt: cannot be written: File too large\n");
  EXPECT_EQ(split.status, 1);
  EXPECT_EQ(read_file("big-2.txt"), "old part");
  EXPECT_EQ(listing(), (std::vector<std::string>{"big-2.txt", "big.tsv", "deck.tsv", "quiz.txt"}));
}
#endif

// A deck whose header names many columns, one card that fills each of
// them, and many cards that fill one more than the question and the answer:
// its cost follows its size. Once, each card looked through every name,
// and each dropped field through the names already dropped: this deck took
// minutes. Under a wrapper such as valgrind every run is slow.
TEST_F(Cards, ManyColumnsCostNoMoreThanTheDeck) {
  if (std::getenv("QUIBMAKE_WRAPPER") != nullptr) GTEST_SKIP() << "not under a wrapper";
  const int columns = 150000;
  // As many cards as a quiz holds, so that the summary tells every dropped
  // column.
  const int narrow_cards = 1496;
  std::string deck = "#separator:tab\n#columns:n0";
  std::string dropped = "n2";
  for (int k = 1; k < columns; ++k) deck += "\tn" + std::to_string(k);
  for (int k = 3; k < columns; ++k) dropped += ", n" + std::to_string(k);
  // Wide cards, each filling every column: a dropped column's name once
  // looked up among all the others for each of them.
  const int wide_cards = 4;
  deck += "\n";
  for (int card = 0; card < wide_cards; ++card) {
    deck += "q";
    for (int k = 1; k < columns; ++k) deck += "\tf";
    deck += "\n";
  }
  for (int k = 0; k < narrow_cards; ++k) deck += "q\ta\tx\n";
  ASSERT_LT(deck.size(), 4u * 1024 * 1024);
  write_file("wide.tsv", deck);
  const std::string cards = std::to_string(narrow_cards + wide_cards);
  time_t began = time(nullptr);
  Finished result = quibcards({"-o", "wide.txt", "wide.tsv"});
  EXPECT_LT(time(nullptr) - began, 20);
  EXPECT_EQ(result.errors,
            "quibcards: wide.tsv: " + cards + " cards for the database wide; " +
                std::to_string(wide_cards * (columns - 2) + narrow_cards) +
                " fields of further columns dropped (" + dropped + ")\n");
  EXPECT_EQ(result.status, 0);
}

// As for quibdump -o: a folder that cannot be flushed after the rename
// is a failure, said after the deck's summary's place; a temporary file
// that could not be removed is named.
TEST_F(Cards, WhatTheReplacementTellsIsSaid) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  write_file("deck.tsv", "q\ta\n");
  write_file("quiz.txt", "old question file");
  Finished flushed = quibcards({"-o", "quiz.txt", "deck.tsv"}, failing_call("fsync", "EIO", "2"));
  EXPECT_EQ(flushed.errors,
            "quibcards: quiz.txt: was written, but its folder could not be flushed: "
            "Input/output error\n"
            "quibcards: deck.tsv: 1 card for the database deck\n");
  EXPECT_EQ(flushed.status, 1);
  EXPECT_EQ(read_file("quiz.txt"), "deck\r\nq\r\na");
  EXPECT_EQ(listing(), (std::vector<std::string>{"deck.tsv", "quiz.txt"}));

  write_file("quiz.txt", "old question file");
  Finished left = quibcards({"-o", "quiz.txt", "deck.tsv"}, write_and_removal_failing(4));
  const std::string temporary = temporary_file_among(listing());
  ASSERT_NE(temporary, "");
  EXPECT_EQ(listing(), (std::vector<std::string>{temporary, "deck.tsv", "quiz.txt"}));
  EXPECT_EQ(left.errors, "quibcards: quiz.txt: cannot be written: File too large\n"
                         "quibcards: A temporary file " + temporary + " could not be removed.\n");
  EXPECT_EQ(left.status, 1);
  EXPECT_EQ(read_file("quiz.txt"), "old question file");
}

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
    if (!stick_.mount(MountedImage::Kind::exfat, folder_, "stick")) return;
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
      "#separator:tab\n#html:false\n#deck:Capitals\n"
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
  const std::string HEADER = "#separator:tab\n#html:false\n#deck:N\n";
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
  EXPECT_EQ(UNDER_WINE ? screen_text(drawn) : drawn,
            HEADER + (UNDER_WINE ? "caf\xC3\xA9 ?[2J       \xE2\x82\xAC\n"
                                 : "caf\xC3\xA9 ?[2J\t\xE2\x82\xAC\n"));
  EXPECT_EQ(run(QUIBDUMP, {"--cards", "quiz.pdb"}).output,
            HEADER + "caf\xC3\xA9 \x1B[2J\t\xE2\x82\xAC\n");
}

#ifdef QUIBMAKE_UNDER_WINE
// A deck dropped on quibcards.exe in Explorer gives its question file
// beside it, under a name that replaces nothing: the deck capitals.txt
// gives capitals (2).txt, and stays as it was. The console shows the
// summary and where the file went, and waits for Enter before it closes.
TEST_F(Cards, DroppedDeckGivesAQuestionFileBesideIt) {
  write_file("capitals.txt", ANKI_DECK);
  const std::string deck = windows_path(path("capitals.txt"));
  std::string summary = ANKI_SUMMARY;
  summary.replace(summary.find("capitals.txt"), 12, deck);
  const std::string written =
      "\nQuestion file written: " + windows_path(path("capitals (2).txt")) + "\n";
  const std::string said = summary + written.substr(1);
  ConsoleRun dropped = finish_on_its_own_console(
      start_on_its_own_console(folder_, QUIBCARDS_PROGRAM, {deck}), written);
  // The console breaks the summary's long line at its 80 columns.
  auto unbroken = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
  };
  EXPECT_EQ(unbroken(dropped.screen), unbroken(said));
  EXPECT_TRUE(dropped.waited);
  EXPECT_EQ(dropped.status, 0);
  EXPECT_EQ(read_file("capitals (2).txt"), ANKI_QUESTION_FILE);
  EXPECT_EQ(read_file("capitals.txt"), ANKI_DECK);
  EXPECT_EQ(listing(), (std::vector<std::string>{"capitals (2).txt", "capitals.txt"}));
}
#endif

// A quiz saved as a deck and read back gives the same question file, byte
// for byte: its name from the header, and each line as it stands, where a
// '#' would otherwise start a comment and HTML, references or blanks be
// read.
TEST_F(Cards, RoundTripThroughADeck) {
  const std::string lines =
      "What is the capital of France?\r\nParis\r\n"
      "Caf\xE9 cr\xE8me, \x80 3.50 \x85 \x93quoted\x94\r\nIt's \"fine\" & < ok >\r\n"
      "{c1} [sound] #not first\r\n1 < 2 > 0; a,b|c\r\n"
      "#1 rule?\r\n  two  blanks \r\n"
      "tags: x\r\n<b>kept</b> &amp; [sound:a.mp3]\r\n"
      "\"quoted\" start\r\n\"\r\n"
      "q\r\na";
  write_file("quiz.txt", "Quiz\r\n" + lines);
  run(QUIBMAKE, {"quiz.txt"});
  ASSERT_TRUE(exists("quiz.pdb"));
  Finished saved = run(QUIBDUMP, {"--cards", "-o", "Back.tsv", "quiz.pdb"});
  ASSERT_EQ(saved.status, 0) << saved.errors;
  Finished read = quibcards({"Back.tsv"});
  EXPECT_EQ(read.output, "Quiz\r\n" + lines);
  EXPECT_EQ(read.errors, "quibcards: Back.tsv: 7 cards for the database Quiz\n");
  EXPECT_EQ(read.status, 0);
}

}  // namespace
