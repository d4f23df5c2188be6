// The page's C++ on a few question files: the texts it shows, the problems
// it lists at their lines as the editor counts them, the database it offers,
// the bytes the editor's text becomes, and how it reads a file it opens.

#include "web/page.h"

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/display.h"
#include "pdb/reader.h"
#include "questions/limits.h"
#include "questions/reader.h"
#include "support/database_bytes.h"
#include "text/utf8.h"
#include "web/page_opening.h"
#include "web/page_text.h"
#include "web/preview.h"

namespace {

using Kind = ProblemKind;

// The problems as kind, line and, where they say one, length and limit.
struct Expected {
  Kind kind;
  int line;
  int length = 0;
  int limit = 0;
};

struct PageCase {
  const char* title;
  std::string file_name;
  std::string question_file;
  std::string texts;
  ConversionEnding ending;
  std::string database_name;
  std::vector<Expected> problems;
};

const std::string X201(201, 'x');

const PageCase CASES[] = {
    {"worked example", "quiz.txt", "Demo\r\n2+2?\r\n4",
     "quiz.txt quiz.pdb Demo\n0\n1\nQuestions converted: 1\n", ConversionEnding::converted,
     "quiz.pdb", {}},
    // Both files are saved into one folder, where the database would take
    // the question file's name, in any letter case.
    {"question file named quiz.pdb", "quiz.pdb", "N\nq", "Output file would overwrite input file\n",
     ConversionEnding::would_overwrite_input, "quiz.pdb",
     {{Kind::question_without_answer, 2}}},
    {"question file named QUIZ.PDB", "QUIZ.PDB", "N\nq\na", "Output file would overwrite input file\n",
     ConversionEnding::would_overwrite_input, "QUIZ.pdb", {}},
    {"empty file", "my quiz.txt", "", "my quiz.txt my quiz.pdb Database name invalid\n",
     ConversionEnding::name_invalid, "my quiz.pdb", {{Kind::name_empty, 1}}},
    {"name of 31 bytes", "q.txt", std::string(31, 'n') + "\nq\na",
     "q.txt q.pdb " + std::string(31, 'n') + "\nDatabase name invalid\n",
     ConversionEnding::name_invalid, "q.pdb", {{Kind::name_too_long, 1, 31, 30}}},
    {"record line too long", "q", "N\nq\na\n" + X201 + "\nlast",
     "q q.pdb N\n0\n1\n2\nLine data too long at record : 3 \n", ConversionEnding::line_too_long,
     "q.pdb", {{Kind::line_too_long, 4, 201, 200}}},
    // The zero byte cuts the name short of its line feed; the refusal is
    // at the record line after it, line 2 in the editor.
    {"name cut by a zero byte, then a record line too long", "q",
     std::string("Na\0me\n", 6) + X201 + "\n", "q q.pdb Na0\nLine data too long at record : 1 \n",
     ConversionEnding::line_too_long, "q.pdb",
     {{Kind::zero_byte, 1}, {Kind::line_too_long, 2, 201, 200}, {Kind::question_without_answer, 2}}},
    {"too many records", "q", "N\n" + [] { std::string r; for (int k = 0; k < 3001; ++k) r += "r\n"; return r; }(),
     "", ConversionEnding::too_many_records, "q.pdb", {{Kind::too_many_records, 3002, 3001, 3000}}},
    {"an empty record line, and a question without its answer", "q", "N\r\nq\r\n\r\na",
     "q q.pdb N\n0\n1\n2\nQuestions converted: 1\n", ConversionEnding::converted, "q.pdb",
     {{Kind::empty_record_line, 3}, {Kind::question_without_answer, 4}}},
    // quibmake reads one name line; the editor shows three lines.
    {"line ends of carriage returns only", "q", "Name\rq\ra",
     "q q.pdb Name?q?aQuestions converted: 0\n", ConversionEnding::converted, "q.pdb",
     {{Kind::no_questions, 1}, {Kind::carriage_returns_only, 1}, {Kind::lone_carriage_return, 1},
      {Kind::lone_carriage_return, 2}}},
    {"a zero byte and 0x1A", "q", std::string("N\nq\0x\na\x1Azz\nzz", 12),
     "q q.pdb N\n0\n1\nQuestions converted: 1\n", ConversionEnding::converted, "q.pdb",
     {{Kind::zero_byte, 2}, {Kind::end_of_text, 3}}},
    // A file name's control characters cannot break the lines of the
    // texts; the name line is shown in the handheld's characters.
    {"names in their display", "a\nb\x1b.txt", "Caf\xE9 \x80\x81\x01\nr\x9F\xFF",
     "a?b?.txt a?b?.pdb Caf\xC3\xA9 \xE2\x82\xAC\xEF\xBF\xBD?\n0\nQuestions converted: 0\n",
     ConversionEnding::converted, "a\nb\x1b.pdb",
     {{Kind::question_without_answer, 2}, {Kind::no_questions, 2}}},
    {"a name that starts with a dot", ".hidden.txt", "N\nq\na",
     ".hidden.txt .hidden.pdb N\n0\n1\nQuestions converted: 1\n", ConversionEnding::converted,
     ".hidden.pdb", {}},
    {"a name of dots alone", "...", "N\nq\na",
     "... ....pdb N\n0\n1\nQuestions converted: 1\n", ConversionEnding::converted,
     "....pdb", {}},
};

void expect_problems(const std::vector<Problem>& problems, const std::vector<Expected>& expected) {
  ASSERT_EQ(problems.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(problems[k].kind, expected[k].kind);
    EXPECT_EQ(problems[k].line, expected[k].line);
    if (expected[k].limit != 0) {
      EXPECT_EQ(problems[k].length, expected[k].length);
      EXPECT_EQ(problems[k].limit, expected[k].limit);
    }
  }
}

TEST(Page, Conversions) {
  for (const PageCase& c : CASES) {
    SCOPED_TRACE(c.title);
    PageConversion result = convert_for_page(c.file_name, c.question_file);
    if (!c.texts.empty()) {
      EXPECT_EQ(result.texts, c.texts);
    }
    EXPECT_EQ(result.outcome.ending, c.ending);
    EXPECT_EQ(result.database_name, c.database_name);
    EXPECT_EQ(result.offers_database, c.ending == ConversionEnding::converted);
    EXPECT_EQ(result.database.empty(), !result.offers_database);
    EXPECT_EQ(result.question_file, c.question_file);
    EXPECT_EQ(result.offers_question_file,
              c.ending != ConversionEnding::would_overwrite_input);
    expect_problems(result.report.problems, c.problems);
  }
  EXPECT_EQ(convert_for_page("quiz.txt", "Demo\r\n2+2?\r\n4").database, DEMO_DATABASE);
}

TEST(Page, LineSizesAsTheEditorCountsLines) {
  PageConversion result = convert_for_page("q", "Name\r\n" + X201 + "\r\n\r\nend\rx");
  const std::vector<LineSize>& lines = result.report.lines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].size, 4);
  EXPECT_EQ(lines[0].limit, 30);
  EXPECT_EQ(lines[1].size, 201);
  EXPECT_EQ(lines[1].limit, 200);
  EXPECT_EQ(lines[2].size, 0);
  // The last line holds a lone carriage return: one line for quibmake, two
  // in the editor. Without a line feed it may hold a whole record's text.
  EXPECT_EQ(lines[3].size, 5);
  EXPECT_EQ(lines[3].limit, 499);
  EXPECT_EQ(lines[4].size, -1);
}

// The report takes its lines from the conversion's reader: a carriage
// return and line feed that a read block cuts apart are one line end, and
// a line longer than a read is cut where the reader cuts it.
TEST(Page, ReportsTheLinesTheReaderReads) {
  const std::string record(98, 'r');
  std::string file = "N\r\n";
  while (file.size() + record.size() + 2 <= READ_BLOCK_SIZE) file += record + "\r\n";
  // The next line's carriage return is the block's last byte.
  file += std::string(READ_BLOCK_SIZE - file.size() - 1, 's') + "\r\n";
  const std::size_t records = (file.size() - 3) / 100;
  ASSERT_EQ(file.size(), READ_BLOCK_SIZE + 1);
  file += std::string(MAX_LINE_BYTES + 10, 'x') + "\nlast";
  PageConversion result = convert_for_page("q", file);
  const std::vector<LineSize>& lines = result.report.lines;
  // The name, the records, the line cut by the block, the long line (one
  // line in the editor, shown at its first piece, the one refused) and the
  // last line.
  ASSERT_EQ(lines.size(), 1 + records + 1 + 1 + 1);
  for (std::size_t k = 1; k <= records; ++k) ASSERT_EQ(lines[k].size, 98) << k;
  EXPECT_EQ(lines[records + 1].size, static_cast<int>(READ_BLOCK_SIZE - 1 - (3 + 100 * records)));
  EXPECT_EQ(lines[records + 1].limit, static_cast<int>(MAX_LINE_DATA));
  EXPECT_EQ(lines[records + 2].size, static_cast<int>(MAX_LINE_BYTES));
  EXPECT_EQ(lines[records + 2].limit, static_cast<int>(MAX_TEXT_LENGTH));
  EXPECT_EQ(lines[records + 3].size, 4);
  ASSERT_FALSE(result.report.problems.empty());
  EXPECT_EQ(result.report.problems[0].kind, Kind::text_too_long);
  EXPECT_EQ(result.report.problems[0].line, static_cast<int>(records) + 3);
  EXPECT_EQ(result.report.problems[0].length, static_cast<int>(MAX_LINE_BYTES));
}

TEST(Page, TheEditorsTextBecomesTheHandheldsBytes) {
  // Accents and the punctuation that Windows-1252 adds; CR LF between the
  // lines and none after the last, so the empty last line is no record.
  PageConversion accents = convert_text_for_page(
      "quiz.txt", "Caf\xC3\xA9\n\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 "
                  "\xE2\x80\xA6\n\xC3\xA5\n");
  EXPECT_TRUE(accents.handheld);
  EXPECT_EQ(accents.question_file, "Caf\xE9\r\n\x80 \x93x\x94 \x96 \x97 \x85\r\n\xE5\r\n");
  EXPECT_EQ(accents.texts, "quiz.txt quiz.pdb Caf\xC3\xA9\n0\n1\nQuestions converted: 1\n");
  EXPECT_TRUE(accents.offers_database);
  EXPECT_TRUE(accents.report.problems.empty());

  // Outside the set: Cyrillic, CJK and an owl past the 16-bit range, one
  // problem a line, each character once; the question file is then the
  // text's UTF-8, and the messages show nothing as the handheld would.
  const std::string outside =
      "N\na \xD0\x96\xE6\x97\xA5\xD0\x96\n\xF0\x9F\xA6\x89";
  PageConversion refused = convert_text_for_page("quiz.txt", outside);
  EXPECT_FALSE(refused.handheld);
  EXPECT_FALSE(refused.offers_database);
  EXPECT_TRUE(refused.database.empty());
  EXPECT_EQ(refused.question_file,
            "N\r\na \xD0\x96\xE6\x97\xA5\xD0\x96\r\n\xF0\x9F\xA6\x89");
  EXPECT_EQ(refused.texts,
            "The text holds characters that the handheld does not have (see the problems).\n"
            "There is no database until they are mended.\n");
  const std::vector<Problem>& problems = refused.report.problems;
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].kind, Kind::outside_characters);
  EXPECT_EQ(problems[0].line, 2);
  EXPECT_EQ(problems[0].column, 3);
  EXPECT_EQ(problems[0].characters, std::u32string({0x0416, 0x65E5}));
  EXPECT_EQ(problems[1].kind, Kind::outside_characters);
  EXPECT_EQ(problems[1].line, 3);
  EXPECT_EQ(problems[1].column, 1);
  EXPECT_EQ(problems[1].characters, std::u32string({0x1F989}));
}

// The editor's text composed as Unicode's composed form (NFC) has it
// wherever that form is the handheld's, and the characters that form
// always writes otherwise written so.
TEST(Page, ComposesTheEditorsText) {
  const struct {
    std::string typed;
    std::string composed;
  } cases[] = {
      {"plain ASCII\n", "plain ASCII\n"},
      {"Cafe\xCC\x81 A\xCC\x8A n\xCC\x83", "Caf\xC3\xA9 \xC3\x85 \xC3\xB1"},  // é Å ñ
      {"e\xCC\x81\xCC\x81", "\xC3\xA9\xCC\x81"},                              // é, the second mark left
      {"\xE2\x84\xAA \xE2\x84\xAB", "K \xC3\x85"},                            // Kelvin, Angstrom
      {"A\xCD\x80", "\xC3\x80"},                                              // U+0340 is U+0300: À
      {"\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},                           // U+0958: U+0915 U+093C
      {"\xD0\x96\xCC\x88", "\xD0\x96\xCC\x88"},  // Ж and U+0308: none of the handheld's
      {"\xCC\x81x", "\xCC\x81x"},                 // a mark with no letter before it
      {std::string("\xC3\xA9\0b", 4), std::string("\xC3\xA9\0b", 4)},  // a zero byte kept
  };
  for (const auto& c : cases) EXPECT_EQ(composed_text(c.typed), c.composed) << c.typed;
}

// A character outside the set counts one byte, as the handheld's do: 150
// of them and one outside are 151 bytes, which a record line may hold.
TEST(Page, LimitsCountCharactersNotUtf8Bytes) {
  std::string line;
  for (int k = 0; k < 150; ++k) line += "\xC3\xA9";
  PageConversion result = convert_text_for_page("q", "N\n" + line + "\xD0\x96\na");
  ASSERT_EQ(result.report.problems.size(), 1u);
  EXPECT_EQ(result.report.problems[0].kind, Kind::outside_characters);
  EXPECT_EQ(result.report.lines[1].size, 151);
  EXPECT_EQ(result.report.lines[1].limit, 200);

  std::string long_line;
  for (int k = 0; k < 200; ++k) long_line += "\xC3\xA9";
  PageConversion refused = convert_text_for_page("q", "N\n" + long_line + "\xD0\x96\na");
  ASSERT_EQ(refused.report.problems.size(), 2u);
  EXPECT_EQ(refused.report.problems[0].kind, Kind::outside_characters);
  EXPECT_EQ(refused.report.problems[1].kind, Kind::line_too_long);
  EXPECT_EQ(refused.report.problems[1].length, 201);
}

struct OpeningCase {
  const char* title;
  std::string file_name;
  std::string bytes;
  OpenedAs opened_as;
  std::string text;
  std::string question_file;
  std::string editor_name;
  std::vector<std::string> messages;
};

const OpeningCase OPENINGS[] = {
    {"a database from quibmake", "deck.pdb", DEMO_DATABASE, OpenedAs::database,
     "Demo\n2+2?\n4\n", "Demo\n2+2?\n4\n", "deck.txt", {}},
    {"a database by its type and creator, whatever its name", "deck.v2.bin", DEMO_DATABASE,
     OpenedAs::database, "Demo\n2+2?\n4\n", "Demo\n2+2?\n4\n", "deck.txt", {}},
    {"a malformed database", "quiz.PDB", "N\nq", OpenedAs::refused_database, "", "", "",
     {"quibdump: quiz.PDB: too short for a database header\n"}},
    {"windows-1252, with what the editor cannot show", "q.txt",
     std::string("Caf\xE9\r\x80\0\x1A", 8), OpenedAs::handheld,
     std::string("Caf\xC3\xA9\r\xE2\x82\xAC\0\x1A", 11), std::string("Caf\xE9\r\x80\0\x1A", 8),
     "q.txt", {}},
    {"ASCII", "q.txt", "N\nq", OpenedAs::handheld, "N\nq", "N\nq", "q.txt", {}},
    {"UTF-8", "q.txt", "Caf\xC3\xA9", OpenedAs::utf8, "Caf\xC3\xA9", "", "q.txt", {}},
    {"UTF-8 with its mark", "q.txt", "\xEF\xBB\xBFN\nq", OpenedAs::utf8_with_bom, "N\nq", "",
     "q.txt", {}},
    // An overlong form and a surrogate are no UTF-8: the handheld's bytes.
    {"an overlong form", "q.txt", "\xE0\x80\xAF", OpenedAs::handheld,
     "\xC3\xA0\xE2\x82\xAC\xC2\xAF", "\xE0\x80\xAF", "q.txt", {}},
    {"a surrogate", "q.txt", "\xED\xA0\x80", OpenedAs::handheld,
     "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "\xED\xA0\x80", "q.txt", {}},
    {"UTF-8's mark before what is no UTF-8", "q.txt", "\xEF\xBB\xBF\xE9", OpenedAs::handheld,
     "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9", "\xEF\xBB\xBF\xE9", "q.txt", {}},
    {"UTF-16, little end first", "q.txt", std::string("\xFF\xFEQ\0\xE9\0>\xD8\x89\xDD", 10),
     OpenedAs::utf16, "Q\xC3\xA9\xF0\x9F\xA6\x89", "", "q.txt", {}},
    {"UTF-16, big end first", "q.txt", std::string("\xFE\xFF\0Q\0\xE9", 6), OpenedAs::utf16,
     "Q\xC3\xA9", "", "q.txt", {}},
    {"UTF-16 without its mark, little end first", "q.txt", std::string("N\0\n\0q\0\xE9\0", 8),
     OpenedAs::utf16_without_mark, "N\nq\xC3\xA9", "", "q.txt", {}},
    {"UTF-16 without its mark, big end first", "q.txt", std::string("\0N\0\n\0q", 6),
     OpenedAs::utf16_without_mark, "N\nq", "", "q.txt", {}},
    // A zero byte here and there is no UTF-16.
    {"zero bytes in a few places", "q.txt", std::string("Quiz\nq\0a\nAn\0swer", 16),
     OpenedAs::handheld, std::string("Quiz\nq\0a\nAn\0swer", 16),
     std::string("Quiz\nq\0a\nAn\0swer", 16), "q.txt", {}},
};

TEST(Page, OpeningAFile) {
  for (const OpeningCase& c : OPENINGS) {
    SCOPED_TRACE(c.title);
    PageOpening opening = open_for_page(c.file_name, c.bytes);
    EXPECT_EQ(opening.opened_as, c.opened_as);
    EXPECT_EQ(opening.text, c.text);
    EXPECT_EQ(opening.question_file, c.question_file);
    EXPECT_EQ(opening.file_name, c.editor_name);
    EXPECT_EQ(opening.messages, c.messages);
  }
  // Longer before its first 0x1A than any question file that converts.
  std::string largest((MAX_RECORDS + 1) * (MAX_LINE_BYTES + 1), 'x');
  EXPECT_EQ(open_for_page("q.txt", largest).opened_as, OpenedAs::handheld);
  EXPECT_EQ(open_for_page("q.txt", largest + "x").opened_as, OpenedAs::too_large);
  EXPECT_EQ(open_for_page("q.txt", largest + "\x1A" + "more").opened_as, OpenedAs::handheld);
  // The question file opened from a database converts back into it.
  EXPECT_EQ(convert_for_page("deck.txt", open_for_page("deck.pdb", DEMO_DATABASE).question_file)
                .database,
            DEMO_DATABASE);
}

// The script knows the kinds and the ways of opening by these names alone:
// each listed once, in the order of its enum, and named apart.
TEST(Page, EveryProblemKindAndWayOfOpeningHasItsOwnName) {
  std::set<std::string> kinds;
  for (std::size_t k = 0; k < std::size(PROBLEM_KINDS); ++k) {
    EXPECT_EQ(static_cast<std::size_t>(PROBLEM_KINDS[k]), k);
    kinds.insert(problem_kind_name(PROBLEM_KINDS[k]));
  }
  EXPECT_EQ(kinds.size(), std::size(PROBLEM_KINDS));
  EXPECT_EQ(kinds.count(""), 0u);
  EXPECT_EQ(PROBLEM_KINDS[std::size(PROBLEM_KINDS) - 1], Kind::outside_characters);
  EXPECT_TRUE(is_refusal(Kind::text_too_long));
  EXPECT_FALSE(is_refusal(Kind::empty_record_line));

  std::set<std::string> ways;
  for (std::size_t k = 0; k < std::size(OPENED_AS); ++k) {
    EXPECT_EQ(static_cast<std::size_t>(OPENED_AS[k]), k);
    ways.insert(opened_as_name(OPENED_AS[k]));
  }
  EXPECT_EQ(ways.size(), std::size(OPENED_AS));
  EXPECT_EQ(ways.count(""), 0u);
  EXPECT_EQ(OPENED_AS[std::size(OPENED_AS) - 1], OpenedAs::too_large);
}

TEST(Page, PreviewShowsEveryByteAsTheDisplayRuleDoes) {
  unsigned char bytes[256];
  for (int k = 0; k < 256; ++k) bytes[k] = static_cast<unsigned char>(k);
  std::string shown;
  append_shown(shown, bytes, 256);
  EXPECT_EQ(shown, utf8_from_utf16(handheld_characters(bytes, 256)));

  PageConversion result = convert_for_page("q", "Caf\xE9\nr\x9F\xFF\n\x81");
  Database database = read_database(
      reinterpret_cast<const unsigned char*>(result.database.data()), result.database.size());
  EXPECT_EQ(shown_name(database), "Caf\xC3\xA9");
  EXPECT_EQ(shown_record(database, 0), "r\xC5\xB8\xC3\xBF");
  EXPECT_EQ(shown_record(database, 1), "\xEF\xBF\xBD");
}

}  // namespace
