// Runs the built quibdump, and quibmake on what it writes, in a fresh
// folder: the whole standard output, standard error and exit status are
// compared with bytes written out here, and every database that quibmake
// writes must come back from its dump byte for byte. Built a second time
// with QUIBMAKE_UNDER_WINE, the same cases run the Windows programs under
// Wine.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/database_bytes.h"
#include "support/mounted_image.h"
#include "support/other_user.h"
#include "support/program_run.h"
#include "version.h"

namespace {

const std::string HELP =
    "Usage: quibdump [--cards] [-o FILE] DATABASE\n"
    "Writes the question file that quibmake turns into DATABASE, a Quibbo\n"
    "database (.pdb), to standard output or to FILE.\n"
    "\n"
    "  --cards    write the quiz as flashcards instead: question, tab, answer\n"
    "  -o FILE    write to FILE, which is replaced only by a whole question file\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "Exit status: 0 when every record was written, 1 when a record could not\n"
    "be written as it stands or nothing was written.\n";
const std::string USAGE = "Usage: quibdump [--cards] [-o FILE] DATABASE\n";

// The system's words for why a file cannot be opened, as Windows (Wine)
// and the C library give them.
const std::string NO_SUCH_FILE = UNDER_WINE ? "File not found." : std::strerror(ENOENT);
const std::string A_FOLDER = UNDER_WINE ? "Access denied." : std::strerror(EISDIR);

// The question file as quibdump writes it: under Wine each line ends in CR
// LF, as on Windows, where the carriage return that a text ending in one
// takes before its line feed is the line end's own.
std::string written_question_file(const std::string& with_line_feeds) {
  if (!UNDER_WINE) return with_line_feeds;
  std::string lines;
  for (std::size_t k = 0; k < with_line_feeds.size(); ++k) {
    if (with_line_feeds[k] == '\n' && (k == 0 || with_line_feeds[k - 1] != '\r')) lines += '\r';
    lines += with_line_feeds[k];
  }
  return lines;
}
const std::string DEMO_QUESTION_FILE = written_question_file("Demo\n2+2?\n4\n");

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool converted(const std::string& quibmake_output) {
  return quibmake_output.find("Questions converted: ") != std::string::npos;
}

const Program QUIBDUMP{QUIBDUMP_PROGRAM, false};
const Program QUIBMAKE{QUIBMAKE_PROGRAM, true};

class Dump : public ProgramFolder {
 public:
  Dump() : ProgramFolder("/tmp/quibdump-test-XXXXXX") {}

  // Runs quibdump in the folder, standard input at its end, and collects
  // its standard output and standard error. `in_child` runs in the child
  // just before the program starts.
  Finished quibdump(const std::vector<std::string>& arguments,
                    const std::function<void()>& in_child = {}) {
    return finish_program(start_program(QUIBDUMP, arguments, "", true, in_child));
  }

  // quibmake's standard output, without the Windows console's line ends.
  std::string quibmake(const std::string& question_file) {
    return finish_program(start_program(QUIBMAKE, {question_file}, "", true, {})).output;
  }

  // quibmake converts `question_file`, quibdump writes the question file of
  // that database (`dumped`, where given), and quibmake converts that back
  // into the same database byte for byte.
  void round_trip(const std::string& question_file, const std::optional<std::string>& dumped) {
    write_file("quiz.txt", question_file);
    std::remove(path("quiz.pdb").c_str());
    std::remove(path("back.pdb").c_str());
    ASSERT_PRED1(converted, quibmake("quiz.txt"));
    Finished dump = quibdump({"quiz.pdb"});
    if (dumped) {
      EXPECT_EQ(dump.output, written_question_file(*dumped));
    }
    EXPECT_EQ(dump.errors, "");
    EXPECT_EQ(dump.status, 0);
    write_file("back.txt", dump.output);
    quibmake("back.txt");
    std::optional<std::string> original = read_file("quiz.pdb");
    ASSERT_TRUE(original.has_value());
    EXPECT_EQ(read_file("back.pdb"), original);
  }
};

// The question files of the converter's own cases that it accepts, with
// the question file quibdump writes for their database, and question
// files for the other edges of the text rules.
const struct {
  const char* name;
  std::string question_file;
  std::string dumped;
} ROUND_TRIPS[] = {
    {"worked_example", "Demo\r\n2+2?\r\n4", "Demo\n2+2?\n4\n"},
    {"only_a_name_line", "Quiz\n", "Quiz\n"},
    {"name_without_line_feed", "Quiz", "Quiz"},
    {"one_record", "N\nWhy?", "N\nWhy?\n"},
    {"three_records_round_down", "N\nq\na\nq\n", "N\nq\na\nq\n"},
    {"line_feed_after_last_line_adds_nothing", "N\nq\na\n", "N\nq\na\n"},
    {"two_line_feeds_at_the_end_add_an_empty_record", "N\nq\na\n\n", "N\nq\na\n\n"},
    {"lone_carriage_return_stays", "N\nQ\rA\n", "N\nQ\rA\n"},
    {"two_carriage_returns_leave_one", "N\r\nA\r\r\nB\r", "N\nA\r\r\nB\r\r\n"},
    {"end_of_text_byte_ends_the_text", "N\nq\na\x1Aq2\na2\n", "N\nq\na\n"},
    {"zero_byte_ends_the_record_text", std::string("N\nab\0cd\nx", 9), "N\nab\nx\n"},
    {"zero_byte_line_escapes_the_length_test",
     "N\n" + std::string(1, '\0') + repeat('x', 300) + "\n", "N\n\n"},
    {"name_of_31_bytes_with_line_feed", repeat('n', 30) + "\nq", repeat('n', 30) + "\nq\n"},
    {"zero_byte_cuts_the_name_and_its_line_feed", std::string("Na\0me\nq", 8),
     std::string("Na\0\nq\n", 6)},
    {"line_feed_alone_is_a_name", "\nq\n", "\nq\n"},
    {"record_of_200_bytes_accepted", "N\n" + repeat('x', 200) + "\r\n",
     "N\n" + repeat('x', 200) + "\n"},
    {"last_line_of_300_bytes_stored_whole", "N\n" + repeat('x', 300),
     "N\n" + repeat('x', 300)},
    {"last_line_of_499_bytes_stored_whole", "N\n" + repeat('x', 499),
     "N\n" + repeat('x', 499)},
    {"name_line_of_carriage_returns_only", "N\rq\ra", "N\rq\ra"},

    {"name_of_31_bytes_without_line_feed", repeat('n', 31) + std::string("\0\nq", 3),
     repeat('n', 31) + std::string("\0\nq\n", 4)},
    {"name_ending_in_carriage_return", "N\r\r\nq", "N\r\r\nq\n"},
    {"name_ending_in_carriage_return_cut_by_zero", std::string("N\r\0\nq", 5),
     std::string("N\r\0\nq\n", 6)},
    {"name_cut_by_zero_and_no_record", std::string("N\0\n", 3), "N"},
    {"line_of_499_bytes_cut_by_zero_before_the_last",
     "N\n" + repeat('x', 499) + std::string("\0\nq", 3),
     "N\n" + repeat('x', 499) + std::string("\0\nq\n", 4)},
    {"line_of_201_bytes_cut_by_zero_before_the_last",
     "N\n" + repeat('x', 201) + std::string("\0tail\nq", 7),
     "N\n" + repeat('x', 201) + std::string("\0\nq\n", 4)},
    {"last_line_of_499_bytes_ending_in_carriage_return", "N\n" + repeat('x', 498) + "\r",
     "N\n" + repeat('x', 498) + "\r"},
    {"long_line_ending_in_carriage_return_cut_by_zero",
     "N\n" + repeat('x', 299) + std::string("\r\0\nq", 4),
     "N\n" + repeat('x', 299) + std::string("\r\0\nq\n", 5)},
    {"empty_record_last", "N\nq\n\n", "N\nq\n\n"},
    {"carriage_return_alone_is_a_text", "N\n\r\r\n\r", "N\n\r\r\n\r\r\n"},
};

TEST_F(Dump, RoundTripGivesBackTheSameDatabase) {
  for (const auto& c : ROUND_TRIPS) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(round_trip(c.question_file, c.dumped));
  }
}

// Every byte a text can hold, and the largest database: 3000 records, of
// the longest text each line can have.
TEST_F(Dump, RoundTripOfEveryByteAndTheLargestDatabase) {
  std::string every_byte;
  for (int byte = 1; byte <= 0xFF; ++byte)
    if (byte != '\n' && byte != 0x1A) every_byte += static_cast<char>(byte);
  std::string largest = "N\n";
  for (int k = 0; k < 2999; ++k)
    largest += k % 2 ? repeat('a', 200) + "\n" : repeat('q', 499) + std::string("\0\n", 2);
  largest += repeat('z', 499);
  for (const std::string& question_file :
       {"N\r\n" + every_byte + std::string("\0\n", 2) + every_byte.substr(0, 200) + "\n",
        largest}) {
    SCOPED_TRACE(question_file.size());
    ASSERT_NO_FATAL_FAILURE(round_trip(question_file, std::nullopt));
  }
}

// Databases that quibmake does not write: one that a handheld synced, one
// without gap bytes, and ones whose name or texts no question file holds as
// they stand.
TEST_F(Dump, DatabasesFromElsewhere) {
  const struct {
    const char* name;
    std::string database;
    std::string dumped;
    // After "quibdump: quiz.pdb: ", one line each.
    std::vector<std::string> errors;
  } cases[] = {
      {"synced", SYNCED_DATABASE, std::string("Capitals\0\nParis\nRome\n", 21), {}},
      {"no_gap_bytes",
       DEMO_DATABASE.substr(0, 78) +
           bytes("00 00 00 5E 00 00 00 00 00 00 00 73 00 00 00 00") + DEMO_DATABASE.substr(96),
       DEMO_QUESTION_FILE, {}},
      {"line_feed_and_end_of_text_in_records",
       database("N\n", {"Paris\nFrance", "q", "a\x1A" "b"}), "N\nParis France\nq\na b\n",
       {"record 1 holds a line feed or 0x1A, written as a blank",
        "record 3 holds a line feed or 0x1A, written as a blank"}},
      {"line_feeds_and_ends_of_text_one_after_another",
       database("N\n", {"\nA\x1A\n\x1A", "\x1A\x1A"}), "N\n A   \n  \n",
       {"record 1 holds a line feed or 0x1A, written as a blank",
        "record 2 holds a line feed or 0x1A, written as a blank"}},
      {"line_feed_inside_the_name", database("A\nB\n", {"q"}), "A B\nq\n",
       {"the name holds a line feed or 0x1A, written as a blank"}},
      {"empty_name", database("", {"q", "a"}), std::string("\0\nq\na\n", 6),
       {"the name is empty, which quibmake refuses"}},
      {"name_of_32_bytes", database(repeat('n', 32), {"q"}),
       repeat('n', 32) + std::string("\0\nq\n", 4),
       {"the name has 32 bytes, more than the 31 that quibmake takes"}},
      {"name_of_32_bytes_with_line_feed", database(repeat('n', 31) + "\n", {}),
       repeat('n', 31) + "\n",
       {"the name has 32 bytes, more than the 31 that quibmake takes"}},
      {"text_of_500_bytes", database("N\n", {"q", repeat('x', 500), "a"}),
       "N\nq\n" + repeat('x', 500) + "\na\n",
       {"record 2 has 500 bytes of text, more than the 499 that quibmake takes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("quiz.pdb", c.database);
    Finished dumped = quibdump({"quiz.pdb"});
    EXPECT_EQ(dumped.output, written_question_file(c.dumped));
    std::string errors;
    for (const std::string& line : c.errors) errors += "quibdump: quiz.pdb: " + line + "\n";
    EXPECT_EQ(dumped.errors, errors);
    EXPECT_EQ(dumped.status, c.errors.empty() ? 0 : 1);
  }
}

// What no question file can hold is written so that quibmake refuses it
// with its own message, and the records stay in their places.
TEST_F(Dump, WhatQuibmakeCannotTakeItRefuses) {
  std::vector<std::string> many(3002, "r");
  many[0] = "first";
  const struct {
    const char* name;
    std::string database;
    std::string error;
    std::string quibmake_says;
  } cases[] = {
      {"empty_name", database("", {"q", "a"}), "the name is empty, which quibmake refuses",
       "Database name invalid\n"},
      {"name_of_32_bytes", database(repeat('n', 32), {"q"}),
       "the name has 32 bytes, more than the 31 that quibmake takes",
       "Database name invalid\n"},
      {"text_of_500_bytes", database("N\n", {"q", repeat('x', 500), "a"}),
       "record 2 has 500 bytes of text, more than the 499 that quibmake takes",
       "Line data too long at record : 2 \n"},
      {"text_of_4000_bytes_last", database("N\n", {"q", repeat('x', 4000)}),
       "record 2 has 4000 bytes of text, more than the 499 that quibmake takes",
       "Line data too long at record : 2 \n"},
      {"3002_records", database("N\n", many),
       "records 3001 to 3002 are past the 3000 that quibmake takes",
       "Too many records (at most 3000)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("quiz.pdb", c.database);
    Finished dumped = quibdump({"quiz.pdb"});
    EXPECT_EQ(dumped.errors, "quibdump: quiz.pdb: " + c.error + "\n");
    EXPECT_EQ(dumped.status, 1);
    write_file("back.txt", dumped.output);
    EXPECT_PRED2(ends_with, quibmake("back.txt"), c.quibmake_says);
  }

  write_file("quiz.pdb", database("N\n", many));
  std::string lines = quibdump({"quiz.pdb"}).output;
  const std::string first = written_question_file("N\nfirst\n");
  EXPECT_EQ(lines.substr(0, first.size()), first);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3003);
}

TEST_F(Dump, RefusesWhatIsNoQuibboDatabase) {
  const struct {
    const char* name;
    std::string file;
    std::string message;  // after "quibdump: quiz.pdb: "
  } cases[] = {
      {"empty", "", "too short for a database header"},
      {"77_bytes", DEMO_DATABASE.substr(0, 77), "too short for a database header"},
      {"question_file", DEMO_QUESTION_FILE, "too short for a database header"},
      {"wrong_type", patched(DEMO_DATABASE, 60, "54 45 58 74"),
       "not a Quibbo database: its type is not QbDb"},
      {"wrong_creator", patched(DEMO_DATABASE, 64, "52 45 41 64"),
       "not a Quibbo database: its creator is not Quib"},
      {"resource_database", patched(DEMO_DATABASE, 32, "00 01"),
       "a resource database, not a record database"},
      {"record_count_too_large", patched(DEMO_DATABASE, 76, "FF FF"),
       "its record count, 65535, does not fit the file"},
      {"record_in_the_header", patched(DEMO_DATABASE, 78, "00 00 00 20"),
       "record 1 starts inside the header or the record list"},
      {"record_past_the_end", patched(DEMO_DATABASE, 86, "00 00 00 87"),
       "record 2 starts outside the file"},
      {"record_at_the_largest_offset", patched(DEMO_DATABASE, 86, "FF FF FF FF"),
       "record 2 starts outside the file"},
      {"records_in_reverse",
       patched(DEMO_DATABASE, 78, "00 00 00 75 00 00 00 00 00 00 00 60"),
       "record 2 does not start after record 1"},
      {"record_of_16_bytes", patched(DEMO_DATABASE, 86, "00 00 00 70"),
       "record 1 is shorter than its 16-byte head and closing zero byte"},
      {"last_record_without_its_zero", DEMO_DATABASE.substr(0, 134),
       "record 2 has no closing zero byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("quiz.pdb", c.file);
    write_file("quiz.txt", "old question file");
    Finished dumped = quibdump({"quiz.pdb"});
    EXPECT_EQ(dumped.output, "");
    EXPECT_EQ(dumped.errors, "quibdump: quiz.pdb: " + c.message + "\n");
    EXPECT_EQ(dumped.status, 1);

    Finished to_file = quibdump({"-o", "quiz.txt", "quiz.pdb"});
    EXPECT_EQ(to_file.errors, dumped.errors);
    EXPECT_EQ(to_file.status, 1);
    EXPECT_EQ(read_file("quiz.txt"), "old question file");
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// A database is read whole into memory: a file of up to 64 MiB is read,
// one byte more is refused. The files are the worked example with zero
// bytes after its last record, sparse.
TEST_F(Dump, SizeLimitOf64MiB) {
  const off_t LIMIT = off_t{64} << 20;
  const struct {
    off_t size;
    std::string output;
    std::string errors;
    int status;
  } cases[] = {
      {LIMIT, DEMO_QUESTION_FILE, "", 0},
      {LIMIT + 1, "", "quibdump: quiz.pdb: larger than any Quibbo database (64 MiB)\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    write_file("quiz.pdb", DEMO_DATABASE);
    ASSERT_EQ(truncate(path("quiz.pdb").c_str(), c.size), 0);
    Finished dumped = quibdump({"quiz.pdb"});
    EXPECT_EQ(dumped.output, c.output);
    EXPECT_EQ(dumped.errors, c.errors);
    EXPECT_EQ(dumped.status, c.status);
  }
}

#ifndef QUIBMAKE_UNDER_WINE
// A file that tells no size and never ends, /proc/self/pagemap, is refused
// by its first block, which holds no database header, and no more than the
// limit and a block is held in memory: once, 132 MB were read first. (A
// file that tells no size and never ends but starts as a database is
// refused once it passes the limit, as DumpFiles.DatabaseThatTellsNoSize
// shows.)
TEST_F(Dump, EndlessFileIsRefusedWithinTheLimit) {
  Finished dumped = quibdump({"/proc/self/pagemap"});
  EXPECT_EQ(dumped.output, "");
  EXPECT_EQ(dumped.errors,
            "quibdump: /proc/self/pagemap: not a Quibbo database: its type is not QbDb\n");
  EXPECT_EQ(dumped.status, 1);
  struct rusage usage;
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 96 * 1024) << "kilobytes at the peak";
}
#endif

TEST_F(Dump, CommandLine) {
  write_file("quiz.pdb", DEMO_DATABASE);
  write_file("-quiz.pdb", DEMO_DATABASE);
  const struct {
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
    int status;
  } cases[] = {
      {{"--help"}, program_text(HELP), "", 0},
      {{"quiz.pdb", "--help"}, program_text(HELP), "", 0},
      {{"--version"}, program_text("quibdump " QUIBMAKE_VERSION "\n"), "", 0},
      {{}, "", "quibdump: no database given\n" + USAGE, 1},
      {{"quiz.pdb", "quiz.pdb"}, "", "quibdump: more than one database given\n" + USAGE, 1},
      {{"-x", "quiz.pdb"}, "", "quibdump: unknown option -x\n" + USAGE, 1},
      {{"-quiz.pdb"}, "", "quibdump: unknown option -quiz.pdb\n" + USAGE, 1},
      {{"quiz.pdb", "-o"}, "", "quibdump: -o needs a file\n" + USAGE, 1},
      {{"-o", "a.txt", "-o", "b.txt", "quiz.pdb"}, "", "quibdump: -o is given twice\n" + USAGE,
       1},
      {{"--", "-quiz.pdb"}, DEMO_QUESTION_FILE, "", 0},
      {{"--", "--help"}, "", "quibdump: --help: cannot be opened: " + NO_SUCH_FILE + "\n", 1},
      {{"-o", "--help", "quiz.pdb"}, "", "", 0},
      {{"missing.pdb"}, "", "quibdump: missing.pdb: cannot be opened: " + NO_SUCH_FILE + "\n", 1},
      {{"."}, "", "quibdump: .: cannot be opened: " + A_FOLDER + "\n", 1},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    Finished dumped = quibdump(c.arguments);
    EXPECT_EQ(dumped.output, c.output);
    EXPECT_EQ(dumped.errors, c.errors);
    EXPECT_EQ(dumped.status, c.status);
  }
  EXPECT_EQ(read_file("--help"), DEMO_QUESTION_FILE);
  std::remove(path("--help").c_str());
  EXPECT_EQ(listing(), (std::vector<std::string>{"-quiz.pdb", "quiz.pdb"}));
}

TEST_F(Dump, OutputFileIsReplacedWhole) {
  write_file("quiz.pdb", DEMO_DATABASE);
  for (bool old_file : {false, true}) {
    SCOPED_TRACE(old_file);
    if (old_file) write_file("quiz.txt", repeat('o', 5000));
    Finished dumped = quibdump({"-o", "quiz.txt", "quiz.pdb"});
    EXPECT_EQ(dumped.output, "");
    EXPECT_EQ(dumped.errors, "");
    EXPECT_EQ(dumped.status, 0);
    EXPECT_EQ(read_file("quiz.txt"), DEMO_QUESTION_FILE);
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }

  // Still written, and replaced, when a record cannot be written as it
  // stands.
  write_file("odd.pdb", database("N\n", {"a\nb"}));
  Finished odd = quibdump({"odd.pdb", "-o", "quiz.txt"});
  EXPECT_EQ(odd.errors, "quibdump: odd.pdb: record 1 holds a line feed or 0x1A, written as a blank\n");
  EXPECT_EQ(odd.status, 1);
  EXPECT_EQ(read_file("quiz.txt"), written_question_file("N\na b\n"));
}

// -o - is standard output, as for most tools, and ./- a file of that name.
TEST_F(Dump, OutputDashIsStandardOutput) {
  write_file("quiz.pdb", DEMO_DATABASE);
  Finished dumped = quibdump({"-o", "-", "quiz.pdb"});
  EXPECT_EQ(dumped.output, DEMO_QUESTION_FILE);
  EXPECT_EQ(dumped.errors, "");
  EXPECT_EQ(dumped.status, 0);
  EXPECT_EQ(listing(), std::vector<std::string>{"quiz.pdb"});
  dumped = quibdump({"quiz.pdb", "-o", "./-"});
  EXPECT_EQ(dumped.output, "");
  EXPECT_EQ(dumped.status, 0);
  EXPECT_EQ(read_file("-"), DEMO_QUESTION_FILE);
  EXPECT_EQ(quibdump({"-o", "-", "-o", "x", "quiz.pdb"}).errors,
            "quibdump: -o is given twice\n" + USAGE);
}

#ifndef QUIBMAKE_UNDER_WINE
// A device, or a link to one, is written to as a stream, as a shell's >
// writes to it: no file ever takes its place, for root too. Once, -o
// /dev/stdout replaced the link /dev/stdout with a file, and nothing
// reached standard output. The links are the test's own, made as
// /dev/stdout and the like are, so that a program with that fault
// replaces nothing of the system's.
TEST_F(Dump, OutputToADeviceIsAStream) {
  write_file("quiz.pdb", DEMO_DATABASE);
  const std::string text = DEMO_QUESTION_FILE;
  ASSERT_EQ(symlink("/proc/self/fd/1", path("stdout").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", path("null.txt").c_str()), 0);
  ASSERT_EQ(symlink("/dev/full", path("full.txt").c_str()), 0);
  auto still_links = [&] {
    for (const char* name : {"stdout", "null.txt", "full.txt"}) {
      struct stat status;
      if (lstat(path(name).c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return false;
    }
    return true;
  };
  Finished to_pipe = quibdump({"-o", "stdout", "quiz.pdb"});
  EXPECT_EQ(to_pipe.output, text);
  EXPECT_EQ(to_pipe.errors, "");
  EXPECT_EQ(to_pipe.status, 0);

  // Standard output redirected to a file: the file takes the text.
  const std::string redirected = path("redirected.txt");
  Finished to_file = quibdump({"-o", "stdout", "quiz.pdb"}, [&] {
    int file = open(redirected.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
  });
  EXPECT_EQ(to_file.errors, "");
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(read_file("redirected.txt"), text);
  // Named as it stands, that file is still replaced whole.
  write_file("redirected.txt", "old");
  struct stat before;
  ASSERT_EQ(stat(redirected.c_str(), &before), 0);
  Finished replaced = quibdump({"-o", "redirected.txt", "quiz.pdb"}, [&] {
    int file = open(redirected.c_str(), O_WRONLY | O_APPEND);
    dup2(file, 1);
  });
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(read_file("redirected.txt"), text);
  struct stat after;
  ASSERT_EQ(stat(redirected.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";

  Finished to_null = quibdump({"-o", "null.txt", "quiz.pdb"});
  EXPECT_EQ(to_null.errors, "");
  EXPECT_EQ(to_null.status, 0);

  Finished to_full = quibdump({"-o", "full.txt", "quiz.pdb"});
  EXPECT_EQ(to_full.errors, "quibdump: full.txt: cannot be written: No space left on device\n");
  EXPECT_EQ(to_full.status, 1);
  EXPECT_TRUE(still_links()) << "a file took the place of a link";
  EXPECT_EQ(listing(), (std::vector<std::string>{"full.txt", "null.txt", "quiz.pdb",
                                                 "redirected.txt", "stdout"}));
}

// A file size limit makes the write fail after the temporary file is
// made: the old question file stays whole and nothing else is left.
TEST_F(Dump, FailedWriteKeepsTheOldFile) {
  write_file("quiz.pdb", database("N\n", {repeat('q', 200), repeat('a', 200)}));
  write_file("quiz.txt", "old question file");
  Finished dumped = quibdump({"-o", "quiz.txt", "quiz.pdb"}, [] {
    struct rlimit limit = {100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(dumped.output, "");
  EXPECT_EQ(dumped.errors, "quibdump: quiz.txt: cannot be written: File too large\n");
  EXPECT_EQ(dumped.status, 1);
  EXPECT_EQ(read_file("quiz.txt"), "old question file");
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));

  // A question file or a deck that goes out in parts, its first part
  // written and its second refused.
  write_file("quiz.pdb", database("N\n", std::vector<std::string>(700, repeat('q', 200))));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-o", "quiz.txt", "quiz.pdb"},
        std::vector<std::string>{"--cards", "-o", "quiz.txt", "quiz.pdb"}}) {
    SCOPED_TRACE(arguments[0]);
    Finished in_parts = quibdump(arguments, [] {
      struct rlimit limit = {100000, 100000};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(in_parts.errors, "quibdump: quiz.txt: cannot be written: File too large\n");
    EXPECT_EQ(in_parts.status, 1);
    EXPECT_EQ(read_file("quiz.txt"), "old question file");
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }

  ASSERT_EQ(mkdir(path("folder.txt").c_str(), 0755), 0);
  Finished folder = quibdump({"-o", "folder.txt", "quiz.pdb"});
  EXPECT_EQ(folder.errors, "quibdump: folder.txt: cannot be written: Is a directory\n");
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(listing(), (std::vector<std::string>{"folder.txt", "quiz.pdb", "quiz.txt"}));
}

// What the replacement of the output tells besides, each case with a
// system call made to fail by strace: an ACL that cannot be read refuses
// it; a folder that cannot be flushed after the rename is a failure; an
// attribute that could not be kept is a warning; a temporary file that
// could not be removed is named. Once, each went without a word, or as a
// success.
TEST_F(Dump, WhatTheReplacementTellsIsSaid) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  write_file("quiz.pdb", DEMO_DATABASE);
  const std::string dumped = "Demo\n2+2?\n4\n";
  const std::string old = "old question file";
  const struct {
    const char* name;
    std::function<void()> in_child;
    std::string errors;
    int status;
    bool replaced;
  } cases[] = {
      {"acl_unreadable", failing_call("fgetxattr,getxattr", "EIO"),
       "quibdump: quiz.txt: cannot be replaced: its access list could not be read: "
       "Input/output error\n",
       1, false},
      {"folder_not_flushed", failing_call("fsync", "EIO", "2"),
       "quibdump: quiz.txt: was written, but its folder could not be flushed: "
       "Input/output error\n",
       1, true},
      {"attribute_not_kept", failing_call("fsetxattr", "EIO"),
       "quibdump: quiz.txt: was written, but its extended attribute user.origin could not be "
       "kept: Input/output error\n",
       0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("quiz.txt", old);
    if (setxattr(path("quiz.txt").c_str(), "user.origin", "handheld", 8, 0) != 0)
      GTEST_SKIP() << "no user extended attributes on this file system";
    Finished result = quibdump({"-o", "quiz.txt", "quiz.pdb"}, c.in_child);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(read_file("quiz.txt"), c.replaced ? dumped : old);
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }

  write_file("quiz.txt", old);
  Finished result = quibdump({"-o", "quiz.txt", "quiz.pdb"}, write_and_removal_failing(4));
  const std::string temporary = temporary_file_among(listing());
  ASSERT_NE(temporary, "");
  EXPECT_EQ(listing(), (std::vector<std::string>{temporary, "quiz.pdb", "quiz.txt"}));
  EXPECT_EQ(result.errors, "quibdump: quiz.txt: cannot be written: File too large\n"
                           "quibdump: A temporary file " + temporary + " could not be removed.\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(read_file("quiz.txt"), old);
}

// -o keeps who may reach the file as quibmake keeps it for a database: a
// member of the old file's group keeps that group, and a folder's default
// ACL gives a new file what any new file gets there. The run is as unused
// numeric ids, from a copy that they can run.
TEST_F(Dump, OutputFileGivesNoOneMore) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  ReachableCopy copy(QUIBDUMP_PROGRAM);
  ASSERT_FALSE(copy.path().empty());
  ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
  write_file("quiz.pdb", DEMO_DATABASE);
  ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 0644), 0);
  write_file("quiz.txt", "old question file");
  ASSERT_EQ(chown(path("quiz.txt").c_str(), OWNER_ID, CLASS_GROUP), 0);
  ASSERT_EQ(chmod(path("quiz.txt").c_str(), 0660), 0);
  const Program reachable{copy.path().c_str(), false};
  Finished dumped = finish_program(start_program(reachable, {"-o", "quiz.txt", "quiz.pdb"}, "",
                                                 true, [] {
                                                   umask(022);
                                                   become(RUNNER_ID, USERS_GROUP, {CLASS_GROUP});
                                                 }));
  EXPECT_EQ(dumped.errors, "");
  EXPECT_EQ(read_file("quiz.txt"), DEMO_QUESTION_FILE);
  struct stat status;
  ASSERT_EQ(stat(path("quiz.txt").c_str(), &status), 0);
  EXPECT_EQ(status.st_gid, CLASS_GROUP);
  EXPECT_EQ(status.st_mode & 07777, 0660u);

  ASSERT_EQ(mkdir(path("shared").c_str(), 0777), 0);
  if (!give_default_acl(path("shared"))) GTEST_SKIP() << "no setfacl, or no ACLs here";
  int touched = open(path("shared/touched").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(touched, 0);
  close(touched);
  dumped = quibdump({"-o", "shared/quiz.txt", "quiz.pdb"}, [] { umask(022); });
  EXPECT_EQ(dumped.errors, "");
  EXPECT_EQ(acl_of(path("shared/quiz.txt")), acl_of(path("shared/touched")));
}

TEST_F(Dump, FullStandardOutputIsReported) {
  write_file("quiz.pdb", DEMO_DATABASE);
  Finished dumped = quibdump({"quiz.pdb"}, [] {
    int full = open("/dev/full", O_WRONLY);
    dup2(full, 1);
  });
  EXPECT_EQ(dumped.errors,
            "quibdump: standard output cannot be written: No space left on device\n");
  EXPECT_EQ(dumped.status, 1);
}
#endif

// Where the question file goes to standard output and how it is shown.
class DumpStreams : public Dump {};

#ifndef QUIBMAKE_UNDER_WINE
// `quibdump quiz.pdb >&-`: the text would be lost without a word.
TEST_F(DumpStreams, ClosedStandardOutputIsAFailure) {
  write_file("quiz.pdb", DEMO_DATABASE);
  const std::string reason = std::strerror(EBADF);
  for (const char* argument : {"quiz.pdb", "--help", "--version"}) {
    SCOPED_TRACE(argument);
    Finished dumped = quibdump({argument}, [] { close(1); });
    EXPECT_EQ(dumped.errors, "quibdump: standard output cannot be written: " + reason + "\n");
    EXPECT_EQ(dumped.status, 1);
  }
  Finished to_file = quibdump({"-o", "quiz.txt", "quiz.pdb"}, [] { close(1); });
  EXPECT_EQ(to_file.errors, "");
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(read_file("quiz.txt"), DEMO_QUESTION_FILE);
}

#endif

// On a terminal the question file is shown by the display rule, so that a
// database cannot steer the screen: controls as '?'. On Windows it is a
// console, which shows the handheld's characters (Windows-1252 for 0x80 to
// 0x9F, ISO-8859-1 above) through WriteConsoleW. Piped, its bytes go out
// as they stand. A lone byte 0x9B, a control sequence's start on a
// terminal of 8-bit characters, once reached it as it stood: it is the
// handheld's character where the locale is UTF-8, elsewhere '?'.
TEST_F(DumpStreams, TerminalShowsNoControlBytes) {
  const std::string name = "N\x1B]0;x\x07\n";
  write_file("quiz.pdb", database(name, {"\x1B[2Jq\r", "a\x01\xC2\x9B\x9B", "\xC3\xA9"}));
  const std::string dumped = name + "\x1B[2Jq\r\r\na\x01\xC2\x9B\x9B\n\xC3\xA9\n";
  const struct {
    const char* locale;  // nullptr: as the test runs
    std::string shown;
  } cases[] = {
      // The console shows CR LF line ends as lines, and the one carriage
      // return that the text holds as '?'.
      {nullptr, "N?]0;x?\n?[2Jq?\na?\xC3\x82\xE2\x80\xBA\xE2\x80\xBA\n\xC3\x83\xC2\xA9\n"},
      {"C.UTF-8", "N?]0;x?\n?[2Jq??\na??\xE2\x80\xBA\n\xC3\xA9\n"},
      {"C", "N?]0;x?\n?[2Jq??\na???\n\xC3\xA9\n"},
  };
  for (const auto& c : cases) {
    if (UNDER_WINE != (c.locale == nullptr)) continue;
    SCOPED_TRACE(c.locale ? c.locale : "Wine");
    int terminal;
    int screen;
    ASSERT_EQ(openpty(&terminal, &screen, nullptr, nullptr, nullptr), 0);
    struct termios mode;
    ASSERT_EQ(tcgetattr(screen, &mode), 0);
    cfmakeraw(&mode);
    ASSERT_EQ(tcsetattr(screen, TCSANOW, &mode), 0);
    Finished on_terminal = quibdump({"quiz.pdb"}, [&] {
      if (c.locale != nullptr) setenv("LC_ALL", c.locale, 1);
      dup2(screen, 1);
      close(screen);
      close(terminal);
    });
    close(screen);
    EXPECT_EQ(on_terminal.status, 0);
    std::string drawn;
    struct pollfd ready{terminal, POLLIN, 0};
    char chunk[4096];
    while (poll(&ready, 1, UNDER_WINE ? 5000 : 1000) > 0) {
      ssize_t got = read(terminal, chunk, sizeof chunk);
      if (got <= 0) break;
      drawn.append(chunk, got);
    }
    close(terminal);
    EXPECT_EQ(UNDER_WINE ? screen_text(drawn) : drawn, c.shown);
  }

  Finished piped = quibdump({"quiz.pdb"});
  EXPECT_EQ(piped.output, written_question_file(dumped));
  EXPECT_EQ(piped.status, 0);
}

#ifdef QUIBMAKE_UNDER_WINE
// On a console the messages are shown through WriteConsoleW, so that a path
// in any script reads as typed, and not as its UTF-8 bytes in the console's
// code page.
TEST_F(DumpStreams, ConsoleShowsMessagesAsTyped) {
  const std::string name = "\xCE\xA9mega.pdb";  // Ωmega.pdb
  int terminal;
  int screen;
  ASSERT_EQ(openpty(&terminal, &screen, nullptr, nullptr, nullptr), 0);
  struct termios mode;
  ASSERT_EQ(tcgetattr(screen, &mode), 0);
  cfmakeraw(&mode);
  ASSERT_EQ(tcsetattr(screen, TCSANOW, &mode), 0);
  Finished dumped = quibdump({name}, [&] {
    dup2(screen, 2);
    close(screen);
    close(terminal);
  });
  close(screen);
  EXPECT_EQ(dumped.status, 1);
  std::string drawn;
  struct pollfd ready{terminal, POLLIN, 0};
  char chunk[4096];
  while (poll(&ready, 1, 5000) > 0) {
    ssize_t got = read(terminal, chunk, sizeof chunk);
    if (got <= 0) break;
    drawn.append(chunk, got);
  }
  close(terminal);
  EXPECT_EQ(screen_text(drawn), "quibdump: " + name + ": cannot be opened: " + NO_SUCH_FILE + "\n");
}

// Dropped on quibdump.exe in Explorer, a database gives its question file
// beside it, under a name that replaces nothing (the old file keeps its
// bytes), and the console waits for Enter before it closes. Double-clicked,
// the program shows its usage and waits. Run from cmd, nothing changes.
class DumpDropped : public Dump {
 public:
  ConsoleRun on_its_own_console(const std::vector<std::string>& arguments,
                                const std::string& shown) {
    return finish_on_its_own_console(
        start_on_its_own_console(folder_, QUIBDUMP_PROGRAM, arguments), shown);
  }
};

TEST_F(DumpDropped, GivesAQuestionFileBesideTheDatabase) {
  write_file("lesson.v2.pdb", DEMO_DATABASE);
  const std::string dropped = windows_path(path("lesson.v2.pdb"));
  const std::string old_file = "old question file";
  const struct {
    const char* name;
    std::vector<std::string> folder_before;
  } drops[] = {
      {"lesson.txt", {"lesson.v2.pdb"}},
      {"lesson (2).txt", {"lesson.txt", "lesson.v2.pdb"}},
      {"lesson (3).txt", {"lesson (2).txt", "lesson.txt", "lesson.v2.pdb"}},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.name);
    ASSERT_EQ(listing(), drop.folder_before);
    const std::string said =
        "Question file written: " + windows_path(path(drop.name)) + "\n";
    ConsoleRun dumped = on_its_own_console({dropped}, said);
    EXPECT_EQ(dumped.screen, said);
    EXPECT_TRUE(dumped.waited);
    EXPECT_EQ(dumped.status, 0);
    EXPECT_EQ(read_file(drop.name), DEMO_QUESTION_FILE);
    if (std::string(drop.name) == "lesson.txt") write_file("lesson.txt", old_file);
  }
  EXPECT_EQ(read_file("lesson.txt"), old_file);
  EXPECT_EQ(read_file("lesson.v2.pdb"), DEMO_DATABASE);
}

TEST_F(DumpDropped, DoubleClickedShowsTheUsageAndWaits) {
  const std::string usage = "quibdump: no database given\n" + USAGE;
  ConsoleRun clicked = on_its_own_console({}, usage);
  EXPECT_EQ(clicked.screen, usage);
  EXPECT_TRUE(clicked.waited);
  EXPECT_EQ(clicked.status, 1);
  EXPECT_EQ(listing(), std::vector<std::string>{});
}

// From cmd the console is shared: the question file goes to it, as ever,
// and no file is made.
TEST_F(DumpDropped, FromCmdNothingChanges) {
  write_file("quiz.pdb", DEMO_DATABASE);
  ConsoleRun from_cmd = finish_on_its_own_console(
      start_on_its_own_console(folder_, "cmd", {"/c", windows_path(QUIBDUMP_PROGRAM), "quiz.pdb"}),
      "4\n");
  EXPECT_PRED2(ends_with, from_cmd.screen, "Demo\n2+2?\n4\n");
  EXPECT_EQ(from_cmd.status, 0);
  EXPECT_EQ(listing(), std::vector<std::string>{"quiz.pdb"});
}
#endif

// -o naming the database, under its own name or through a link, would
// throw away the very file being read.
TEST_F(Dump, OutputFileThatIsTheDatabaseIsRefused) {
  write_file("quiz.pdb", DEMO_DATABASE);
  std::vector<std::string> names{"quiz.pdb", "./quiz.pdb"};
  if (UNDER_WINE) {
    // Windows paths: any letter case, backslashes.
    names.insert(names.end(), {"QUIZ.PDB", ".\\quiz.pdb"});
  } else {
    ASSERT_EQ(link(path("quiz.pdb").c_str(), path("hard.txt").c_str()), 0);
    ASSERT_EQ(symlink("quiz.pdb", path("soft.txt").c_str()), 0);
    names.insert(names.end(), {"hard.txt", "soft.txt"});
  }
  std::vector<std::string> before = listing();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Finished dumped = quibdump({"-o", name, "quiz.pdb"});
    EXPECT_EQ(dumped.output, "");
    EXPECT_EQ(dumped.errors,
              "quibdump: " + name + ": the output file is the database itself\n");
    EXPECT_EQ(dumped.status, 1);
    EXPECT_EQ(read_file("quiz.pdb"), DEMO_DATABASE);
    EXPECT_EQ(listing(), before);
  }
}

// -o naming the database in another letter case would replace it on a file
// system that ignores case, even where that file system gives each
// spelling its own inode number (exFAT under FUSE): refused on every file
// system. The folder is compared by its identity, so another spelling of
// it is caught too; a name in another folder is written.
class DumpSameFile : public Dump {
 public:
  void expect_refused(const std::string& database, const std::vector<std::string>& names) {
    write_file(database, DEMO_DATABASE);
    std::vector<std::string> before = listing();
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      Finished dumped = quibdump({"-o", name, database});
      EXPECT_EQ(dumped.output, "");
      EXPECT_EQ(dumped.errors,
                "quibdump: " + name + ": the output file is the database itself\n");
      EXPECT_EQ(dumped.status, 1);
      EXPECT_EQ(read_file(database), DEMO_DATABASE);
      EXPECT_EQ(listing(), before);
    }
  }
};

TEST_F(DumpSameFile, NameInAnotherLetterCaseIsRefused) {
  std::vector<std::string> names{"QUIZ.PDB", "./Quiz.Pdb"};
  if (!UNDER_WINE) names.push_back(path("QUIZ.pdb"));
  expect_refused("quiz.pdb", names);
  // Letters of any script, as a file system that ignores case folds them.
  expect_refused("\xC3\xA4.pdb", {"\xC3\x84.pdb", "\xC3\x84.PDB"});
  expect_refused("\xC4\x81.pdb", {"\xC4\x80.pdb"});

  ASSERT_EQ(mkdir(path("lessons").c_str(), 0755), 0);
  Finished elsewhere = quibdump({"-o", "lessons/QUIZ.PDB", "quiz.pdb"});
  EXPECT_EQ(elsewhere.errors, "");
  EXPECT_EQ(elsewhere.status, 0);
  EXPECT_EQ(read_file("lessons/QUIZ.PDB"), DEMO_QUESTION_FILE);
}

#ifndef QUIBMAKE_UNDER_WINE
class DumpOnExfat : public DumpSameFile {
 public:
  void SetUp() override {
    DumpSameFile::SetUp();
    if (IsSkipped()) return;
    if (!stick_.mount(MountedImage::Kind::exfat, folder_, "stick")) return;
  }
  void TearDown() override {
    stick_.unmount();
    DumpSameFile::TearDown();
  }

 private:
  MountedImage stick_;
};

// `quibdump -o QUIZ.PDB quiz.pdb` once replaced the database with text there,
// and so did `-o SUB/quiz.pdb sub/quiz.pdb`, whose two folders exfat-fuse
// gives two inode numbers, and `-o \xC3\x84.pdb \xC3\xA4.pdb`.
TEST_F(DumpOnExfat, NameInAnotherLetterCaseIsRefused) {
  expect_refused("stick/quiz.pdb",
                 {"stick/QUIZ.PDB", "./stick/Quiz.pdb", path("stick/QUIZ.pdb")});
  EXPECT_EQ(listing("stick"), std::vector<std::string>{"quiz.pdb"});
  expect_refused("stick/\xC3\xA4.pdb", {"stick/\xC3\x84.pdb", "stick/\xC3\x84.PDB"});
  EXPECT_EQ(listing("stick"), (std::vector<std::string>{"quiz.pdb", "\xC3\xA4.pdb"}));
  expect_refused("stick/\xC4\x81.pdb", {"stick/\xC4\x80.pdb", "stick/\xC4\x80.PDB"});
  EXPECT_EQ(listing("stick"),
            (std::vector<std::string>{"quiz.pdb", "\xC3\xA4.pdb", "\xC4\x81.pdb"}));
  ASSERT_EQ(mkdir(path("stick/sub").c_str(), 0755), 0);
  expect_refused("stick/sub/quiz.pdb",
                 {"stick/SUB/quiz.pdb", "stick/Sub/QUIZ.pdb", path("stick/SUB/Quiz.pdb")});
  EXPECT_EQ(listing("stick/sub"), std::vector<std::string>{"quiz.pdb"});
}
#endif

#ifndef QUIBMAKE_UNDER_WINE
// The same on FAT through fusefat, which ignores letter case too.
class DumpSameFileOnFat : public DumpSameFile {
 public:
  void SetUp() override {
    DumpSameFile::SetUp();
    if (IsSkipped()) return;
    if (!stick_.mount(MountedImage::Kind::fat, folder_, "stick")) return;
  }
  void TearDown() override {
    stick_.unmount();
    DumpSameFile::TearDown();
  }

 private:
  MountedImage stick_;
};

TEST_F(DumpSameFileOnFat, NameInAnotherLetterCaseIsRefused) {
  expect_refused("stick/quiz.pdb", {"stick/QUIZ.PDB", "./stick/Quiz.pdb"});
  ASSERT_EQ(mkdir(path("stick/sub").c_str(), 0755), 0);
  expect_refused("stick/sub/quiz.pdb", {"stick/SUB/quiz.pdb", "stick/Sub/QUIZ.pdb"});
  EXPECT_EQ(listing("stick/sub"), std::vector<std::string>{"quiz.pdb"});
}
#endif

#ifndef QUIBMAKE_UNDER_WINE
// -o on FAT through fusefat, which keeps no permission bits: fchmod
// answers ENOSYS, and the question file is written all the same.
class DumpOnFat : public Dump {
 public:
  void SetUp() override {
    Dump::SetUp();
    if (IsSkipped()) return;
    if (!stick_.mount(MountedImage::Kind::fat, folder_, "stick")) return;
  }
  void TearDown() override {
    stick_.unmount();
    Dump::TearDown();
  }

 private:
  MountedImage stick_;
};

TEST_F(DumpOnFat, OutputFileIsWritten) {
  write_file("stick/quiz.pdb", DEMO_DATABASE);
  for (bool old_file : {false, true}) {
    SCOPED_TRACE(old_file);
    if (old_file) write_file("stick/quiz.txt", "old question file");
    Finished dumped = quibdump({"-o", "stick/quiz.txt", "stick/quiz.pdb"});
    EXPECT_EQ(dumped.errors, "");
    EXPECT_EQ(dumped.status, 0);
    EXPECT_EQ(read_file("stick/quiz.txt"), DEMO_QUESTION_FILE);
    EXPECT_EQ(listing("stick"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}
#endif

}  // namespace
