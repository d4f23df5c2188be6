// Runs the built program in a fresh folder on small question files and
// compares its whole standard output and the whole database file with the
// bytes written out here. Built a second time with QUIBMAKE_UNDER_WINE, the
// same cases run the Windows program under Wine: the same database bytes,
// the same output but for the console's CR LF line ends.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/conversion_cases.h"
#include "support/database_bytes.h"
#include "support/mounted_image.h"
#include "support/other_user.h"
#include "support/program_run.h"

namespace {

const Program QUIBMAKE{QUIBMAKE_PROGRAM, true};

class EndToEnd : public ProgramFolder {
 public:
  EndToEnd() : ProgramFolder("/tmp/quibmake-e2e-XXXXXX") {}

  // Runs the program in the folder with `arguments`; standard input holds
  // `input` and is then at its end.
  Finished run(const std::vector<std::string>& arguments, const std::string& input = "",
               const std::function<void()>& in_child = {}) {
    return finish_program(start(arguments, input, in_child));
  }

  // Starts the program and leaves it running, its standard output in a
  // pipe that finish_program() reads, its standard error the test's own.
  // `in_child` runs in the child just before the program starts.
  Started start(const std::vector<std::string>& arguments, const std::string& input = "",
                const std::function<void()>& in_child = {}) {
    return start_program(QUIBMAKE, arguments, input, false, in_child);
  }
};

// QUIBMAKE_CASES_PART=K/N takes every Nth case from the Kth (counted from
// 0): the run under valgrind is split so, into tests of a few seconds each.
bool case_in_part(std::size_t index) {
  const char* part = std::getenv("QUIBMAKE_CASES_PART");
  unsigned first = 0;
  unsigned every = 1;
  if (part == nullptr || std::sscanf(part, "%u/%u", &first, &every) != 2 || every == 0)
    return true;
  return index % every == first;
}

// Each case runs twice: with no database beside the question file, and
// with an old one, which a refusal must leave as it was. Nothing but the
// two files is ever left in the folder.
TEST_F(EndToEnd, Cases) {
  for (const Case& c : CASES) {
    if (!case_in_part(static_cast<std::size_t>(&c - CASES))) continue;
    for (bool old_database : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (old_database ? ", old database" : ""));
      write_file("quiz.txt", c.question_file);
      std::remove(path("quiz.pdb").c_str());
      if (old_database) write_file("quiz.pdb", OLD_DATABASE);
      Finished result = run({"quiz.txt"});
      EXPECT_EQ(result.output, START + c.expected_output);
      if (c.expected_database || old_database) {
        EXPECT_EQ(read_file("quiz.pdb"), c.expected_database ? c.expected_database
                                                             : OLD_DATABASE);
        EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
      } else {
        EXPECT_EQ(listing(), std::vector<std::string>{"quiz.txt"});
      }
      EXPECT_EQ(result.status, 0);
    }
  }
}

// A question file saved as UTF-8 still converts byte for byte, with the
// same standard output, and standard error says once where the handheld
// will show its accents wrongly: at the first line, as the file counts
// its lines, that holds a UTF-8 character, and only where every byte
// beyond ASCII is part of one.
TEST_F(EndToEnd, Utf8QuestionFileConvertsAsItStandsAndIsNamed) {
  const std::string warning_end =
      "): the handheld will show its accents wrongly; quibcards --quiz quiz.txt or the web "
      "page converts it\n";
  // Line 2 of the file is 4100 bytes long: the reader cuts it after 3999,
  // and each part's text ends at a zero byte.
  const std::string cut_line = "q" + std::string(1, '\0') + repeat('x', 3997) + "a" +
                               std::string(1, '\0') + repeat('y', 99) + "\n";
  // 70,000 bytes of ASCII lines, more than a block, before the accent.
  std::string ascii_lines;
  std::vector<std::string> ascii_records;
  for (int k = 0; k < 700; ++k) {
    ascii_lines += repeat('x', 99) + "\n";
    ascii_records.push_back(repeat('x', 99));
  }
  ascii_records.push_back("Caf\xC3\xA9");
  const struct {
    const char* name;
    std::string question_file;
    std::vector<std::string> records;
    int warned_line;  // 0: no warning
  } rows[] = {
      {"an answer in UTF-8", "N\nGreeting?\nGr\xC3\xBC\xC3\x9F" "e\n", {"Greeting?", "Gr\xC3\xBC\xC3\x9F" "e"}, 3},
      {"the name, CR LF", "Gr\xC3\xBC\xC3\x9F" "e\r\nq\r\na", {"q", "a"}, 1},
      {"four bytes, no line feed", "N\nq\n\xF0\x9F\x98\x80", {"q", "\xF0\x9F\x98\x80"}, 3},
      {"the lines of the file, not the reader's", "N\n" + cut_line + "\xE2\x82\xAC\n",
       {"q", "a", "\xE2\x82\xAC"}, 3},
      {"ASCII", "N\nq\na\n", {"q", "a"}, 0},
      {"Windows-1252", "N\nGreeting?\nGr\xFC\xDF" "e", {"Greeting?", "Gr\xFC\xDF" "e"}, 0},
      {"UTF-8, then one Windows-1252 byte", "N\nGr\xC3\xBC\xC3\x9F" "e\nq\nfor\xEAt",
       {"Gr\xC3\xBC\xC3\x9F" "e", "q", "for\xEAt"}, 0},
      {"a sequence cut short", "N\n\xC3\xBC\nq\xE2\x82", {"\xC3\xBC", "q\xE2\x82"}, 0},
      {"an overlong form", "N\n\xC3\xBC\n\xC0\xAF", {"\xC3\xBC", "\xC0\xAF"}, 0},
      {"past the first block read", "N\n" + ascii_lines + "Caf\xC3\xA9\n", ascii_records, 702},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    write_file("quiz.txt", row.question_file);
    std::remove(path("quiz.pdb").c_str());
    std::string name = row.question_file.substr(0, row.question_file.find('\n') + 1);
    if (name.size() >= 2 && name[name.size() - 2] == '\r') name.erase(name.size() - 2, 1);
    std::string progress;
    for (std::size_t k = 0; k < row.records.size(); ++k) progress += std::to_string(k) + "\n";
    Finished result = finish_program(start_program(QUIBMAKE, {"quiz.txt"}, "", true, {}));
    EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb " + name + progress +
                                 "Questions converted: " +
                                 std::to_string(row.records.size() / 2) + "\n");
    EXPECT_EQ(read_file("quiz.pdb"), database(name, row.records));
    EXPECT_EQ(result.errors, row.warned_line == 0
                                 ? ""
                                 : "quibmake: quiz.txt looks like UTF-8 (line " +
                                       std::to_string(row.warned_line) + warning_end);
    EXPECT_EQ(result.status, 0);
  }
}

TEST_F(EndToEnd, WrongArgumentCountPrintsUsageAgain) {
  write_file("quiz.txt", "N\nq\na");
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{}, {"quiz.txt", "quiz.txt"}}) {
    SCOPED_TRACE(arguments.size());
    Finished result = run(arguments);
    EXPECT_EQ(result.output, START + USAGE);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(exists("quiz.pdb"));
  }
}

TEST_F(EndToEnd, QuestionFileThatCannotBeOpened) {
  ASSERT_EQ(mkdir(path("folder.txt").c_str(), 0755), 0);
  for (const char* argument : {"missing.txt", "folder.txt", ""}) {
    SCOPED_TRACE(argument);
    Finished result = run({argument});
    EXPECT_EQ(result.output, START + "Could not open input file\n");
    EXPECT_EQ(result.status, 0);
  }
  EXPECT_FALSE(exists("missing.pdb"));
  EXPECT_FALSE(exists("folder.pdb"));
  EXPECT_FALSE(exists(".pdb"));
}

// Decided before anything is read: a folder at the database path, or
// something that is neither a regular file nor a link.
TEST_F(EndToEnd, DatabaseFileThatCannotBeCreated) {
  write_file("quiz.txt", "N\nq\na");
  ASSERT_EQ(mkdir(path("quiz.pdb").c_str(), 0755), 0);
  Finished result = run({"quiz.txt"});
  EXPECT_EQ(result.output, START + "Could not open output file\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  EXPECT_EQ(listing("quiz.pdb"), std::vector<std::string>{});
  if (UNDER_WINE) return;

  ASSERT_EQ(rmdir(path("quiz.pdb").c_str()), 0);
  ASSERT_EQ(mkfifo(path("quiz.pdb").c_str(), 0644), 0);
  EXPECT_EQ(run({"quiz.txt"}).output, START + "Could not open output file\n");
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

TEST_F(EndToEnd, ExistingDatabaseFileIsReplaced) {
  write_file("quiz.txt", "N\nq\na");
  write_file("quiz.pdb", repeat('z', 500));
  run({"quiz.txt"});
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

TEST_F(EndToEnd, DatabasePathThatNamesTheQuestionFileIsRefused) {
  const std::string content = "N\nq\na";
  write_file("quiz.pdb", content);
  write_file("hard.txt", content);
  ASSERT_EQ(link(path("hard.txt").c_str(), path("hard.pdb").c_str()), 0);
  write_file("soft.txt", content);
  ASSERT_EQ(symlink("soft.txt", path("soft.pdb").c_str()), 0);
  for (const char* name : {"quiz.pdb", "hard.txt", "soft.txt"}) {
    SCOPED_TRACE(name);
    Finished result = run({name});
    EXPECT_EQ(result.output, START + "Output file would overwrite input file\n");
    EXPECT_EQ(read_file(name), content);
  }
}

// Where the database lands. The question file's name is cut at its first
// '.' past any leading dots, and the folders stay as they are: cutting the
// whole path at its first '.' once wrote lessons.2/quiz.txt's database over
// an unrelated lessons.pdb outside its folder, and ./quiz.txt's over .pdb.
class DatabasePath : public EndToEnd {};

TEST_F(DatabasePath, BesideItsQuestionFile) {
  ASSERT_EQ(mkdir(path("lessons.2").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("lessons").c_str(), 0755), 0);
  // Where the old rule would have written.
  const std::vector<std::string> others = {".pdb", "lessons.pdb", "quiz.old.pdb"};
  for (const std::string& name : others) write_file(name, OLD_DATABASE);

  std::string here = folder_.substr(folder_.rfind('/') + 1);
  std::string windows_folder = "Z:" + folder_;
  std::replace(windows_folder.begin(), windows_folder.end(), '/', '\\');
  struct Row {
    std::string argument;
    std::string question_file;  // in the folder
    std::string database;       // in the folder
    std::string shown;          // the database path in the echo
  };
  std::vector<Row> rows = {
      {"quiz.txt", "quiz.txt", "quiz.pdb", "quiz.pdb"},
      {"quiz", "quiz", "quiz.pdb", "quiz.pdb"},
      {"quiz.old.txt", "quiz.old.txt", "quiz.pdb", "quiz.pdb"},
      {"lessons.2/quiz.txt", "lessons.2/quiz.txt", "lessons.2/quiz.pdb", "lessons.2/quiz.pdb"},
      {"./quiz.txt", "quiz.txt", "quiz.pdb", "./quiz.pdb"},
      {"../" + here + "/lessons/quiz.txt", "lessons/quiz.txt", "lessons/quiz.pdb",
       "../" + here + "/lessons/quiz.pdb"},
      {".hidden.txt", ".hidden.txt", ".hidden.pdb", ".hidden.pdb"},
      {"lessons.2/.hidden.v2.txt", "lessons.2/.hidden.v2.txt", "lessons.2/.hidden.pdb",
       "lessons.2/.hidden.pdb"},
  };
  if (UNDER_WINE) {
    std::vector<Row> windows_rows = {
        {"lessons.2\\quiz.txt", "lessons.2/quiz.txt", "lessons.2/quiz.pdb", "lessons.2\\quiz.pdb"},
        {".\\quiz.txt", "quiz.txt", "quiz.pdb", ".\\quiz.pdb"},
        {"..\\" + here + "\\lessons\\quiz.txt", "lessons/quiz.txt", "lessons/quiz.pdb",
         "..\\" + here + "\\lessons\\quiz.pdb"},
        // As Explorer passes a file dropped on the program: its full path.
        {windows_folder + "\\lessons.2\\quiz.v2.txt", "lessons.2/quiz.v2.txt",
         "lessons.2/quiz.pdb", windows_folder + "\\lessons.2\\quiz.pdb"},
        // The current folder of drive Z:, which is the test's folder.
        {"Z:.hidden.txt", ".hidden.txt", ".hidden.pdb", "Z:.hidden.pdb"},
    };
    rows.insert(rows.end(), windows_rows.begin(), windows_rows.end());
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.argument);
    write_file(row.question_file, "N\nq\na");
    Finished result = run({row.argument});
    EXPECT_EQ(result.output, START + row.argument + " " + row.shown +
                                 " N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file(row.database), database("N\n", {"q", "a"}));
    for (const std::string& name : others) EXPECT_EQ(read_file(name), OLD_DATABASE) << name;
    EXPECT_EQ(std::remove(path(row.database).c_str()), 0);
    EXPECT_EQ(std::remove(path(row.question_file).c_str()), 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{".pdb", "lessons", "lessons.2", "lessons.pdb",
                                                   "quiz.old.pdb"}));
    EXPECT_EQ(listing("lessons"), std::vector<std::string>{});
    EXPECT_EQ(listing("lessons.2"), std::vector<std::string>{});
  }
}

// A database path that differs from the question file's only in ASCII
// letter case is the question file on a file system that ignores case,
// even where that file system gives each spelling its own inode number
// (exFAT under FUSE, as many USB sticks are mounted): refused on every
// file system, before anything is written.
class SameFileGuard : public EndToEnd {
 public:
  // The question file `name` in `folder` ("" for the test's own) is
  // refused and kept as it was, with nothing beside it.
  void expect_refused(const std::string& folder, const std::string& name) {
    SCOPED_TRACE(name);
    const std::string question_file = "N\nq\na";
    std::string in_folder = folder.empty() ? name : folder + "/" + name;
    write_file(in_folder, question_file);
    Finished result = run({in_folder});
    EXPECT_EQ(result.output, START + "Output file would overwrite input file\n");
    EXPECT_EQ(read_file(in_folder), question_file);
    EXPECT_EQ(listing(folder), std::vector<std::string>{name}) << "nothing beside it";
    EXPECT_EQ(std::remove(path(in_folder).c_str()), 0);
  }
};

TEST_F(SameFileGuard, NameInAnotherLetterCaseIsRefused) {
  for (const char* name : {"QUIZ.PDB", "Quiz.Pdb", "quiz.PDB"}) expect_refused("", name);
}

#ifndef QUIBMAKE_UNDER_WINE
class OnExfat : public SameFileGuard {
 public:
  void SetUp() override {
    SameFileGuard::SetUp();
    if (IsSkipped()) return;
    if (!stick_.mount(MountedImage::Kind::exfat, folder_, "stick")) return;
  }
  void TearDown() override {
    stick_.unmount();
    SameFileGuard::TearDown();
  }

 private:
  MountedImage stick_;
};

// `quibmake QUIZ.PDB` once replaced the question file with its database
// there, and nothing else may stand beside it after the refusal.
TEST_F(OnExfat, NameInAnotherLetterCaseIsRefused) {
  for (const char* name : {"QUIZ.PDB", "Quiz.Pdb"}) {
    expect_refused("stick", name);
    EXPECT_EQ(listing("stick"), std::vector<std::string>{});
  }
}

// exFAT keeps no permission bits of its own and no extended attributes:
// converting over an old database still replaces it whole.
TEST_F(OnExfat, ConvertsOverAnOldDatabase) {
  write_file("stick/quiz.txt", "N\nq\na");
  for (bool old_database : {false, true}) {
    SCOPED_TRACE(old_database);
    if (old_database) write_file("stick/quiz.pdb", OLD_DATABASE);
    Finished result = run({"stick/quiz.txt"});
    EXPECT_EQ(result.output,
              START + "stick/quiz.txt stick/quiz.pdb N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file("stick/quiz.pdb"), database("N\n", {"q", "a"}));
    EXPECT_EQ(listing("stick"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}
#endif

std::string numbered_lines(int count) {
  std::string lines;
  for (int k = 0; k < count; ++k) lines += std::to_string(k) + "\n";
  return lines;
}

// A relative path of exactly `length` bytes: folders of 100 bytes, then a
// file name with ".txt" (a bare name below 5 bytes).
std::string path_of_length(std::size_t length) {
  if (length < 5) return repeat('q', length);
  std::string path;
  while (length - path.size() > 104) path += repeat('d', 99) + "/";
  return path + repeat('q', length - path.size() - 4) + ".txt";
}

// Paths longer than the 199 bytes that older builds held work, and so do
// bytes from 0x80 up. Wine does not hold a program to MAX_PATH, so under
// Wine this shows only that long paths pass through the "\\?\" form whole.
// Wine opens a file through its prefix's dosdevices/z: link, which puts the
// prefix's path before the whole path: there the longest path is the
// longest that the system's PATH_MAX leaves room for after the prefix,
// with room for the temporary file's name, which may be the longer one.
TEST_F(EndToEnd, PathsOfAnyLengthAndByte) {
  std::size_t longest = 4000;
  if (UNDER_WINE) {
    const std::size_t temporary_name_room = 32;
    const std::size_t before = wine_prefix().size() + std::strlen("/dosdevices/z:") +
                               path("").size() + temporary_name_room;
    longest = std::min(longest, std::size_t{PATH_MAX - 1} - before);
  }
  std::vector<std::string> names;
  for (std::size_t length : {std::size_t{1}, std::size_t{199}, std::size_t{200},
                             std::size_t{250}, longest})
    names.push_back(path_of_length(length));
  if (!UNDER_WINE) {
    std::string high;
    for (int byte = 0x80; byte <= 0xFF; ++byte) high += static_cast<char>(byte);
    names.push_back(high + ".txt");
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1))
      mkdir(path(name.substr(0, slash)).c_str(), 0755);
    write_file(name, "N\nq\na");
    std::size_t dot = name.find('.');
    std::string database_name = name.substr(0, dot) + ".pdb";
    Finished result = run({name});
    EXPECT_EQ(result.output, START + name + " " + database_name +
                                 " N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file(database_name), database("N\n", {"q", "a"}));
  }
}

#ifndef QUIBMAKE_UNDER_WINE
// A question file at a path of 4095 bytes, the longest that the system
// takes, with a short name in a deep folder: the temporary file is made in
// the folder the program opened, and so needs no longer path. Once, its
// path of 4106 bytes was refused with "Could not open output file".
TEST_F(EndToEnd, PathNearPathMaxConverts) {
  std::string folders;
  while (folders.size() + 100 < 4090) folders += repeat('d', 99) + "/";
  folders += repeat('e', 4090 - folders.size() - 1) + "/";
  const std::string question_file = folders + "q.txt";
  ASSERT_EQ(question_file.size(), 4095u);
  // The test's folder and this path together are too long for one path:
  // everything here is relative to the folder.
  int here = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(here, 0);
  for (std::size_t slash = folders.find('/'); slash != std::string::npos;
       slash = folders.find('/', slash + 1))
    ASSERT_EQ(mkdirat(here, folders.substr(0, slash).c_str(), 0755), 0);
  auto put = [&](const std::string& name, const std::string& content) {
    int file = openat(here, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, content.data(), content.size()), ssize_t(content.size()));
    close(file);
  };
  auto get = [&](const std::string& name) {
    std::string content;
    int file = openat(here, name.c_str(), O_RDONLY);
    char chunk[4096];
    for (ssize_t got; file >= 0 && (got = read(file, chunk, sizeof chunk)) > 0;)
      content.append(chunk, static_cast<std::size_t>(got));
    if (file >= 0) close(file);
    return content;
  };
  put(question_file, "N\nq\na");
  for (bool old_database : {false, true}) {
    SCOPED_TRACE(old_database);
    if (old_database) put(folders + "q.pdb", OLD_DATABASE);
    Finished result = run({question_file});
    EXPECT_EQ(result.output, START + question_file + " " + folders + "q.pdb" +
                                 " N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(get(folders + "q.pdb"), database("N\n", {"q", "a"}));
  }
  close(here);
}
#endif

// A huge question file is refused after its first few thousand lines,
// without reading the rest. The files are sparse: their tail reads as
// zero bytes, which make lines of 3999 bytes and empty texts.
TEST_F(EndToEnd, HugeQuestionFileIsRefusedPromptly) {
  const off_t GIGABYTE = off_t{1} << 30;
  std::string lines = "N\n";
  for (int k = 0; k < 3001; ++k) lines += "r\n";
  for (const std::string& start : {lines, std::string("N\n")}) {
    write_file("quiz.txt", start);
    ASSERT_EQ(truncate(path("quiz.txt").c_str(), GIGABYTE), 0);
    time_t began = time(nullptr);
    Finished result = run({"quiz.txt"});
    EXPECT_LT(time(nullptr) - began, 20);
    EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n" + numbered_lines(3001) +
                                 "Too many records (at most 3000)\n");
    EXPECT_FALSE(exists("quiz.pdb"));
  }
}

// A file size limit stands for a full disk. The program itself must
// ignore SIGXFSZ, so that the limit shows as a failed write.
TEST_F(EndToEnd, FullDiskKeepsTheOldDatabase) {
  std::string question_file = "N\n";
  for (int k = 0; k < 100; ++k) question_file += "question or answer\n";
  write_file("quiz.txt", question_file);
  for (bool old_database : {false, true}) {
    SCOPED_TRACE(old_database);
    if (old_database) write_file("quiz.pdb", OLD_DATABASE);
    Finished result = run({"quiz.txt"}, "", [] {
      struct rlimit limit{1000, 1000};
      setrlimit(RLIMIT_FSIZE, &limit);
      // Windows knows no signals: under Wine the limit shows as a full
      // disk only while the signal is ignored.
      signal(SIGXFSZ, UNDER_WINE ? SIG_IGN : SIG_DFL);
    });
    EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n" + numbered_lines(100) +
                                 "Questions converted: 50\nCould not write output file\n");
    EXPECT_EQ(result.status, 0);
    if (old_database) {
      EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
      EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    } else {
      EXPECT_EQ(listing(), std::vector<std::string>{"quiz.txt"});
    }
  }
}

TEST_F(EndToEnd, AtMost3000Records) {
  std::string question_file = "N\n";
  for (int k = 0; k < 3000; ++k) question_file += "r\n";

  write_file("quiz.txt", question_file);
  Finished full = run({"quiz.txt"});
  EXPECT_EQ(full.output, START + "quiz.txt quiz.pdb N\n" + numbered_lines(3000) +
                             "Questions converted: 1500\n");
  std::optional<std::string> written = read_file("quiz.pdb");
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->size(), 80u + 3000 * (8 + 16 + 2));
  EXPECT_EQ(written->substr(76, 6), bytes("0B B8 00 00 5E 10"));  // 3000, 24080
  EXPECT_EQ(*written, database("N\n", std::vector<std::string>(3000, "r")));

  write_file("quiz.txt", question_file + "one too many\n");
  Finished over = run({"quiz.txt"});
  EXPECT_EQ(over.output, START + "quiz.txt quiz.pdb N\n" + numbered_lines(3001) +
                             "Too many records (at most 3000)\n");
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", std::vector<std::string>(3000, "r")));
}

// The program waits with everything printed: its standard output stays
// open until a key comes, and then it takes that one character only.
TEST_F(EndToEnd, WaitTakesOneCharacterAndEnds) {
  write_file("quiz.txt", "N\nq\na");
  int keyboard[2];
  ASSERT_EQ(pipe(keyboard), 0);
  Started started = start({"quiz.txt"}, "", [&] { dup2(keyboard[0], 0); });
  close(keyboard[0]);

  const std::string expected = START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n";
  std::string shown;
  struct pollfd ready{started.output, POLLIN, 0};
  char chunk[4096];
  while (shown.size() < expected.size() && poll(&ready, 1, 20000) > 0) {
    ssize_t got = read(started.output, chunk, sizeof chunk);
    if (got <= 0) break;
    shown.append(chunk, got);
  }
  if (UNDER_WINE) shown = without_console_line_ends(shown);
  EXPECT_EQ(shown, expected);
  // Without the wait, the end of the output would come at once.
  EXPECT_EQ(poll(&ready, 1, 1000), 0) << "the program did not wait";

  ASSERT_EQ(write(keyboard[1], "k", 1), 1);
  Finished result = finish_program(started);
  close(keyboard[1]);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.status, 0);

  // Keys from a file, whose shared offset tells how many were taken.
  write_file("keys", "x\nmore typed\n");
  int keys = open(path("keys").c_str(), O_RDONLY);
  ASSERT_GE(keys, 0);
  Finished from_file = run({"quiz.txt"}, "", [&] { dup2(keys, 0); });
  EXPECT_EQ(from_file.status, 0);
  EXPECT_EQ(lseek(keys, 0, SEEK_CUR), 1);
  close(keys);
}

#ifndef QUIBMAKE_UNDER_WINE
// The wait on a terminal takes its line and leaves nothing for the shell,
// which would otherwise run the rest of it: "yes" then Enter ran "es".
// What is typed before the program waits must still end the wait, so the
// rest is discarded after the read, never before it.
class WaitOnATerminal : public EndToEnd {};

TEST_F(WaitOnATerminal, TakesTheLineAndLeavesNothingForTheShell) {
  write_file("quiz.txt", "N\nq\na");
  const std::string report = START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n";
  // Typed ahead: a line, then more; an end of input (Ctrl-D), then more.
  for (const std::string typed : {"yes\nls\n", "\x04ls\n", "\nls\nrm\n"}) {
    SCOPED_TRACE(typed);
    int keyboard;
    int terminal;
    ASSERT_EQ(openpty(&keyboard, &terminal, nullptr, nullptr, nullptr), 0);
    struct termios mode;
    ASSERT_EQ(tcgetattr(terminal, &mode), 0);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &mode), 0);
    ASSERT_EQ(write(keyboard, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // A wait that never ends is ended by the alarm, and shows in the status.
    Finished result = run({"quiz.txt"}, "", [&] {
      dup2(terminal, 0);
      close(terminal);
      close(keyboard);
      alarm(20);
    });
    EXPECT_EQ(result.status, 0) << "the wait did not end";
    EXPECT_EQ(result.output, report);
    // What the next reader of the terminal, the shell, would get.
    ASSERT_EQ(fcntl(terminal, F_SETFL, O_NONBLOCK), 0);
    char left[64];
    ssize_t got = read(terminal, left, sizeof left);
    EXPECT_EQ(got, -1) << std::string(left, got > 0 ? got : 0);
    EXPECT_EQ(errno, EAGAIN);
    close(terminal);
    close(keyboard);
  }
}

// With standard input and output closed, the files the program opens could
// take their numbers; its texts, more than fill its output buffer, must not
// land in the database.
TEST_F(EndToEnd, ClosedStandardStreamsLeaveTheDatabaseAlone) {
  std::string question_file = "N\n";
  for (int k = 0; k < 3000; ++k) question_file += "r\n";
  write_file("quiz.txt", question_file);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder_.c_str()) != 0) _exit(127);
    close(0);
    close(1);
    exec_program(QUIBMAKE_PROGRAM, {"quiz.txt"});
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", std::vector<std::string>(3000, "r")));
}

// In the child: the leak checker of a sanitizer build cannot run under
// ptrace.
void no_leak_checking() {
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  std::string options = std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
  setenv("ASAN_OPTIONS", options.c_str(), 1);
}

// Runs the program on a terminal and gives what the screen shows before
// the wait: `expected_size` bytes, or what came within ten seconds. Then a
// key ends the program, which must have waited for it. `in_front` starts
// the program, as strace and its options do; with `errors_too` standard
// error is the terminal as well, as in a shell.
std::string shown_on_terminal(const std::string& folder, const std::string& argument,
                              std::size_t expected_size,
                              const std::vector<std::string>& in_front = {},
                              bool errors_too = false) {
  int terminal;
  int screen;
  if (openpty(&terminal, &screen, nullptr, nullptr, nullptr) != 0) return "no pty";
  struct termios mode;
  tcgetattr(screen, &mode);
  cfmakeraw(&mode);
  tcsetattr(screen, TCSANOW, &mode);
  int keyboard[2];
  if (pipe(keyboard) != 0) return "no pipe";

  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    dup2(keyboard[0], 0);
    dup2(screen, 1);
    if (errors_too) dup2(screen, 2);
    close(keyboard[1]);
    close(terminal);
    // strace in front traces the program.
    if (!in_front.empty()) no_leak_checking();
    std::vector<std::string> words = in_front;
    words.push_back(QUIBMAKE_PROGRAM);
    words.push_back(argument);
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(&word[0]);
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
  }
  close(keyboard[0]);
  close(screen);

  std::string shown;
  struct pollfd ready{terminal, POLLIN, 0};
  while (shown.size() < expected_size && poll(&ready, 1, 10000) > 0) {
    char chunk[4096];
    ssize_t got = read(terminal, chunk, sizeof chunk);
    if (got <= 0) break;
    shown.append(chunk, got);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program did not wait";
  EXPECT_EQ(::write(keyboard[1], "\n", 1), 1);
  close(keyboard[1]);
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(terminal);
  return shown;
}

// On a terminal every text is on the screen before the program waits, also
// the echo of a name that leaves the line open.
TEST_F(EndToEnd, TerminalShowsEverythingBeforeTheWait) {
  write_file("quiz.txt", "Quiz");
  const std::string expected = START + "quiz.txt quiz.pdb QuizQuestions converted: 0\n";
  EXPECT_EQ(shown_on_terminal(folder_, "quiz.txt", expected.size()), expected);
}

// Where both streams are the terminal, the UTF-8 warning comes after what
// standard output holds, before the wait.
TEST_F(EndToEnd, TerminalShowsTheUtf8WarningAfterTheConversion) {
  write_file("quiz.txt", "N\nq\nCaf\xC3\xA9");
  const std::string expected =
      START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"
              "quibmake: quiz.txt looks like UTF-8 (line 3): the handheld will show its accents "
              "wrongly; quibcards --quiz quiz.txt or the web page converts it\n";
  EXPECT_EQ(shown_on_terminal(folder_, "quiz.txt", expected.size(), {}, true), expected);
}

// A question file cannot steer the terminal: its control bytes, a UTF-8
// C1 control among them, show as '?' there. A lone byte 0x9B, which starts
// a control sequence on a terminal of 8-bit characters, once reached it as
// it stood: it is the handheld's character (U+203A) where the locale is
// UTF-8, elsewhere '?'. Piped, every byte goes out as it stands; the
// database keeps the name as it stands either way.
TEST_F(EndToEnd, TerminalShowsNoControlBytes) {
  const std::string name = "\x1B[2J\aQ\xC2\x9Bz\x7F\x9B\n";
  const std::string path = "\xE6\x97\xA5\xE6\x9C\xAC\x1B\x9B.txt";
  const std::string database_path = "\xE6\x97\xA5\xE6\x9C\xAC\x1B\x9B.pdb";
  write_file(path, name + "q\na");
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    const std::string c1 = std::string(locale) == "C" ? "?" : "\xE2\x80\xBA";
    const std::string on_screen = START + "\xE6\x97\xA5\xE6\x9C\xAC?" + c1 +
                                  ".txt \xE6\x97\xA5\xE6\x9C\xAC?" + c1 + ".pdb ?[2J?Q?z?" + c1 +
                                  "\n0\n1\nQuestions converted: 1\n";
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(shown_on_terminal(folder_, path, on_screen.size()), on_screen);
    unsetenv("LC_ALL");
    EXPECT_EQ(read_file(database_path), database(name, {"q", "a"}));
  }

  Finished piped = run({path});
  EXPECT_EQ(piped.output, START + path + " " + database_path + " " + name +
                              "0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file(database_path), database(name, {"q", "a"}));
}

// A question file that is no regular file is refused at once, before
// anything is derived or created.
TEST_F(EndToEnd, QuestionFilesThatAreNotRegularFiles) {
  ASSERT_EQ(mkfifo(path("pipe.txt").c_str(), 0644), 0);
  alarm(60);  // a program that blocks on the pipe ends the test, not CI
  for (const std::string argument : {"pipe.txt", "/dev/zero", "/dev/null"}) {
    SCOPED_TRACE(argument);
    Finished result = run({argument});
    EXPECT_EQ(result.output, START + "Could not open input file\n");
    EXPECT_EQ(result.status, 0);
  }
  alarm(0);
  EXPECT_EQ(listing(), std::vector<std::string>{"pipe.txt"});
  struct stat status;
  EXPECT_NE(lstat("/dev/zero.pdb", &status), 0) << "a database beside /dev/zero";
}

// As mv and sed -i do: the link is replaced by the database, and the file
// it named stays as it was.
TEST_F(EndToEnd, SymbolicLinkAtTheDatabasePathIsReplaced) {
  write_file("quiz.txt", "N\nq\na");
  write_file("elsewhere", OLD_DATABASE);
  ASSERT_EQ(symlink("elsewhere", path("quiz.pdb").c_str()), 0);
  Finished result = run({"quiz.txt"});
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  struct stat status;
  ASSERT_EQ(lstat(path("quiz.pdb").c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(read_file("elsewhere"), OLD_DATABASE);
  EXPECT_EQ(listing(), (std::vector<std::string>{"elsewhere", "quiz.pdb", "quiz.txt"}));
}

// `quibmake quiz.txt > quiz.pdb`: the texts go to the file the shell
// opened, which the new database then replaces.
TEST_F(EndToEnd, StandardOutputRedirectedIntoTheDatabase) {
  write_file("quiz.txt", "N\nq\na");
  std::string database_path = path("quiz.pdb");
  run({"quiz.txt"}, "", [&] {
    int file = open(database_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, 1);
  });
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

mode_t mode_of(const std::string& file) {
  struct stat status;
  return stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The old database's permission bits where one stood; else those of any
// new file, 0666 less the umask.
TEST_F(EndToEnd, PermissionBitsOfTheNewDatabase) {
  write_file("quiz.txt", "N\nq\na");
  for (mode_t umask_bits : {022, 077}) {
    SCOPED_TRACE(umask_bits);
    std::remove(path("quiz.pdb").c_str());
    run({"quiz.txt"}, "", [=] { umask(umask_bits); });
    EXPECT_EQ(mode_of(path("quiz.pdb")), 0666 & ~umask_bits);
  }
  write_file("quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 04751), 0);
  run({"quiz.txt"}, "", [] { umask(022); });
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(mode_of(path("quiz.pdb")), 0751u) << "no set-user-ID bit handed on";

  std::remove(path("quiz.pdb").c_str());
  write_file("elsewhere", OLD_DATABASE);
  ASSERT_EQ(chmod(path("elsewhere").c_str(), 0600), 0);
  ASSERT_EQ(symlink("elsewhere", path("quiz.pdb").c_str()), 0);
  run({"quiz.txt"}, "", [] { umask(002); });
  EXPECT_EQ(mode_of(path("quiz.pdb")), 0664u);
}

// The first lines that `command` writes, or "" where it fails.
std::string output_of(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  char chunk[512];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, got);
  return pclose(pipe) == 0 ? text : std::string();
}

// A file system that cannot store permission bits still gets the
// database: fchmod answers ENOSYS on FAT through fusefat, EPERM on the
// kernel's vfat for a mode it cannot keep, and ENOTSUP elsewhere. Any
// other failure still refuses, before anything is read.
class ModeNotStored : public EndToEnd {
 public:
  void SetUp() override {
    EndToEnd::SetUp();
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace not found";
    if (std::getenv("QUIBMAKE_WRAPPER") != nullptr) GTEST_SKIP() << "not under a wrapper";
  }
};

TEST_F(ModeNotStored, FchmodFailingOnTheFileSystem) {
  write_file("quiz.txt", "N\nq\na");
  const std::string converted = START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n";
  // ENOTSUP is EOPNOTSUPP on Linux. A new database where none stood gets
  // its mode as any new file does, when it is made, and no fchmod.
  for (const char* error : {"ENOSYS", "EPERM", "EOPNOTSUPP", "EIO"}) {
    for (bool old_database : {false, true}) {
      if (std::string(error) == "EIO" && !old_database) continue;
      SCOPED_TRACE(std::string(error) + (old_database ? " over an old database" : ""));
      std::remove(path("quiz.pdb").c_str());
      if (old_database) write_file("quiz.pdb", OLD_DATABASE);
      Finished result = run({"quiz.txt"}, "", failing_call("fchmod", error));
      if (std::string(error) == "EIO") {
        EXPECT_EQ(result.output, START + "Could not open output file\n");
        EXPECT_EQ(read_file("quiz.pdb"), old_database ? std::optional<std::string>(OLD_DATABASE)
                                                      : std::nullopt);
        EXPECT_EQ(listing(), old_database ? (std::vector<std::string>{"quiz.pdb", "quiz.txt"})
                                          : (std::vector<std::string>{"quiz.txt"}));
        continue;
      }
      EXPECT_EQ(result.output, converted);
      EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
      EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    }
  }
}

// The new database's flush or its rename failing: the old database stays
// as it was, or none stands, and the temporary file is gone.
class FailedReplacement : public ModeNotStored {};

TEST_F(FailedReplacement, LeavesNoTemporaryFile) {
  write_file("quiz.txt", "N\nq\na");
  for (const char* call : {"fsync", "renameat"}) {
    for (bool old_database : {false, true}) {
      SCOPED_TRACE(std::string(call) + (old_database ? " over an old database" : ""));
      std::remove(path("quiz.pdb").c_str());
      if (old_database) write_file("quiz.pdb", OLD_DATABASE);
      Finished result = run({"quiz.txt"}, "", failing_call(call, "EIO"));
      EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"
                                       "Could not write output file\n");
      EXPECT_EQ(read_file("quiz.pdb"), old_database ? std::optional<std::string>(OLD_DATABASE)
                                                    : std::nullopt);
      EXPECT_EQ(listing(), old_database ? (std::vector<std::string>{"quiz.pdb", "quiz.txt"})
                                        : (std::vector<std::string>{"quiz.txt"}));
    }
  }
}

// FAT on a USB stick, through fusefat, which keeps no permission bits.
class OnFat : public EndToEnd {
 public:
  void SetUp() override {
    EndToEnd::SetUp();
    if (IsSkipped()) return;
    if (!stick_.mount(MountedImage::Kind::fat, folder_, "stick")) return;
  }
  void TearDown() override {
    stick_.unmount();
    EndToEnd::TearDown();
  }

 private:
  MountedImage stick_;
};

TEST_F(OnFat, ConvertsWithAndWithoutAnOldDatabase) {
  write_file("stick/quiz.txt", "N\nq\na");
  for (bool old_database : {false, true}) {
    SCOPED_TRACE(old_database);
    if (old_database) write_file("stick/quiz.pdb", OLD_DATABASE);
    Finished result = run({"stick/quiz.txt"});
    EXPECT_EQ(result.output,
              START + "stick/quiz.txt stick/quiz.pdb N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file("stick/quiz.pdb"), database("N\n", {"q", "a"}));
    EXPECT_EQ(listing("stick"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// Never more than the old database allowed: the new one keeps its ACL and
// its extended attributes, as sed -i does; where the ACL cannot be copied,
// its permission bits grant no one more than the ACL did.
class AclAndAttributes : public EndToEnd {
 public:
  void SetUp() override {
    EndToEnd::SetUp();
    if (IsSkipped()) return;
    write_file("quiz.txt", "N\nq\na");
    write_file("quiz.pdb", OLD_DATABASE);
    ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 0640), 0);
    if (output_of("setfacl -m u:nobody:rw '" + path("quiz.pdb") + "' 2>&1").size() != 0 ||
        output_of("getfacl -c '" + path("quiz.pdb") + "' 2>/dev/null").find("user:nobody:rw-") ==
            std::string::npos)
      GTEST_SKIP() << "no setfacl, or no ACLs on this file system";
    const std::string origin = "handheld";
    if (setxattr(path("quiz.pdb").c_str(), "user.origin", origin.data(), origin.size(), 0) != 0)
      GTEST_SKIP() << "no user extended attributes on this file system";
  }

  std::string acl_of(const std::string& name) { return ::acl_of(path(name)); }
  std::string origin_of(const std::string& name) {
    char value[64];
    ssize_t got = getxattr(path(name).c_str(), "user.origin", value, sizeof value);
    return got < 0 ? std::string() : std::string(value, static_cast<std::size_t>(got));
  }
};

TEST_F(AclAndAttributes, TheNewDatabaseKeepsThem) {
  const std::string acl = acl_of("quiz.pdb");
  Finished result = run({"quiz.txt"});
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(acl_of("quiz.pdb"), acl);
  EXPECT_EQ(mode_of(path("quiz.pdb")), 0660u) << "the group bits show the ACL's mask";
  EXPECT_EQ(origin_of("quiz.pdb"), "handheld");
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// The mode of a file with an ACL shows the mask as its group bits: taken
// alone, it once gave the owning group the write access that only nobody
// had. The owning group's own entry is wider than the mask here, and the
// mask bounds it too.
TEST_F(AclAndAttributes, WhereTheAclCannotBeCopiedNoOneGainsMore) {
  if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace not found";
  if (std::getenv("QUIBMAKE_WRAPPER") != nullptr) GTEST_SKIP() << "not under a wrapper";
  ASSERT_EQ(output_of("setfacl -n -m g::rw,m::r '" + path("quiz.pdb") + "' 2>&1"), "");
  ASSERT_NE(acl_of("quiz.pdb").find("group::rw-\t#effective:r--"), std::string::npos)
      << acl_of("quiz.pdb");
  Finished result = run({"quiz.txt"}, "", failing_call("fsetxattr", "EOPNOTSUPP"));
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(mode_of(path("quiz.pdb")), 0640u);
  EXPECT_EQ(acl_of("quiz.pdb"), "user::rw-\ngroup::r--\nother::---\n\n");
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// The lines of `text` in order, for output whose lines may come in any
// order.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Taken for no ACL, an ACL that could not be read once made the mask, rw,
// the new database's group bits: 0660 over 0640, and no word. Now the old
// database stays as it was, its ACL and attribute too.
TEST_F(AclAndAttributes, AnAclThatCannotBeReadKeepsTheOldDatabase) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string acl = acl_of("quiz.pdb");
  const mode_t mode = mode_of(path("quiz.pdb"));
  for (const char* error : {"EIO", "EACCES"}) {
    SCOPED_TRACE(error);
    Finished result = run({"quiz.txt"}, "", failing_call("fgetxattr,getxattr", error));
    EXPECT_EQ(result.output, START + "Could not open output file\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
    EXPECT_EQ(mode_of(path("quiz.pdb")), mode);
    EXPECT_EQ(acl_of("quiz.pdb"), acl);
    EXPECT_EQ(origin_of("quiz.pdb"), "handheld");
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// What the new database could not keep goes out with it, and each loss is
// said after the conversion; the mode still grants no one more than the
// old ACL did. Once, nothing was said.
TEST_F(AclAndAttributes, WhatCouldNotBeKeptIsSaid) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  const std::string converted = "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n";
  const std::string not_kept = "quiz.pdb: was written, but its ";
  const struct {
    const char* call;
    std::vector<std::string> warnings;
  } cases[] = {
      {"fsetxattr",
       {not_kept + "access list could not be kept: Input/output error",
        not_kept + "extended attribute user.origin could not be kept: Input/output error"}},
      {"flistxattr", {not_kept + "extended attributes could not be kept: Input/output error"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    write_file("quiz.pdb", OLD_DATABASE);
    ASSERT_EQ(output_of("setfacl -m u:nobody:rw '" + path("quiz.pdb") + "' 2>&1"), "");
    ASSERT_EQ(setxattr(path("quiz.pdb").c_str(), "user.origin", "handheld", 8, 0), 0);
    Finished result = run({"quiz.txt"}, "", failing_call(c.call, "EIO"));
    ASSERT_EQ(result.output.compare(0, START.size() + converted.size(), START + converted), 0)
        << result.output;
    std::vector<std::string> warnings = c.warnings;
    std::sort(warnings.begin(), warnings.end());
    EXPECT_EQ(sorted_lines(result.output.substr(START.size() + converted.size())), warnings);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
    EXPECT_EQ(mode_of(path("quiz.pdb")), 0640u);
    EXPECT_EQ(acl_of("quiz.pdb"), "user::rw-\ngroup::r--\nother::---\n\n");
    EXPECT_EQ(origin_of("quiz.pdb"), "");
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// The old database's properties all come from one descriptor, opened in
// the folder that the program holds. Once, the mode came through the held
// folder and the ACL and attributes by the path: a folder swapped for
// another one meanwhile, holding the same question file, passed its
// planted database's ACL and attribute to the new one. The program is held
// as it starts to read the old database's ACL, while the folders are
// swapped.
TEST_F(EndToEnd, FolderSwappedWhileTheOldDatabaseIsReadPassesNothingOn) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  ASSERT_EQ(mkdir(path("box").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("planted").c_str(), 0755), 0);
  write_file("box/quiz.txt", "N\nq\na");
  ASSERT_EQ(link(path("box/quiz.txt").c_str(), path("planted/quiz.txt").c_str()), 0);
  write_file("box/quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(chmod(path("box/quiz.pdb").c_str(), 0640), 0);
  write_file("planted/quiz.pdb", "planted");
  ASSERT_EQ(chmod(path("planted/quiz.pdb").c_str(), 0640), 0);
  if (output_of("setfacl -m u:nobody:rw '" + path("planted/quiz.pdb") + "' 2>&1").size() != 0 ||
      acl_of(path("planted/quiz.pdb")).find("user:nobody:rw-") == std::string::npos)
    GTEST_SKIP() << "no setfacl, or no ACLs on this file system";
  if (setxattr(path("planted/quiz.pdb").c_str(), "user.origin", "planted", 7, 0) != 0)
    GTEST_SKIP() << "no user extended attributes on this file system";
  const std::string planted_acl = acl_of(path("planted/quiz.pdb"));

  const std::string log = path("strace.log");
  Started started =
      start({"box/quiz.txt"}, "",
            under_strace("-o " + log + " -e trace=getxattr,fgetxattr"
                         " -e inject=getxattr,fgetxattr:delay_enter=1000000:when=1"));
  // strace writes the start of a call when the call begins.
  for (int wait = 0; wait < 2000; ++wait) {
    if (read_file("strace.log").value_or("").find("xattr(") != std::string::npos) break;
    usleep(5000);
  }
  ASSERT_EQ(rename(path("box").c_str(), path("real").c_str()), 0);
  ASSERT_EQ(rename(path("planted").c_str(), path("box").c_str()), 0);
  Finished result = finish_program(started);
  std::remove(log.c_str());

  EXPECT_EQ(result.output,
            START + "box/quiz.txt box/quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("real/quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(mode_of(path("real/quiz.pdb")), 0640u);
  EXPECT_EQ(acl_of(path("real/quiz.pdb")), "user::rw-\ngroup::r--\nother::---\n\n");
  EXPECT_EQ(getxattr(path("real/quiz.pdb").c_str(), "user.origin", nullptr, 0), -1);
  EXPECT_EQ(listing("real"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  EXPECT_EQ(read_file("box/quiz.pdb"), "planted");
  EXPECT_EQ(acl_of(path("box/quiz.pdb")), planted_acl);
}

void become_nobody();

// After the rename, a folder that could not be flushed leaves a database
// that a power cut can take back: said after the conversion, where once
// nothing was. A folder that the runner may only write in and search
// cannot be flushed at all, and is not said to fail.
TEST_F(EndToEnd, FolderThatCouldNotBeFlushedIsSaid) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  write_file("quiz.txt", "N\nq\na");
  write_file("quiz.pdb", OLD_DATABASE);
  // The first fsync is the temporary file's, the second the folder's.
  Finished result = run({"quiz.txt"}, "", failing_call("fsync", "EIO", "2"));
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"
                                   "quiz.pdb: was written, but its folder could not be flushed: "
                                   "Input/output error\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));

  if (geteuid() != 0) return;
  ReachableCopy copy(QUIBMAKE_PROGRAM);
  ASSERT_FALSE(copy.path().empty()) << "could not copy the program where nobody can run it";
  ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
  ASSERT_EQ(mkdir(path("drop").c_str(), 0703), 0);
  ASSERT_EQ(chmod(path("drop").c_str(), 0703), 0);
  write_file("drop/quiz.txt", "N\nq\na");
  std::function<void()> fsync_fails = failing_call("fsync", "EIO", "2");
  result = finish_program(start_program(Program{copy.path().c_str(), true}, {"drop/quiz.txt"}, "",
                                        false, [&] {
                                          become_nobody();
                                          fsync_fails();
                                        }));
  EXPECT_EQ(result.output,
            START + "drop/quiz.txt drop/quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("drop/quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(listing("drop"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// A failed write whose temporary file cannot be removed either: the
// message, then a line that names the file left, by its name, which is
// the one file beside the two.
TEST_F(EndToEnd, TemporaryFileThatCouldNotBeRemovedIsNamed) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::string question_file = "N\n";
  for (int k = 0; k < 100; ++k) question_file += "question or answer\n";
  write_file("quiz.txt", question_file);
  write_file("quiz.pdb", OLD_DATABASE);
  Finished result = run({"quiz.txt"}, "", write_and_removal_failing(1000));
  const std::string left = temporary_file_among(listing());
  ASSERT_NE(left, "");
  EXPECT_EQ(listing(), (std::vector<std::string>{left, "quiz.pdb", "quiz.txt"}));
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n" + numbered_lines(100) +
                               "Questions converted: 50\nCould not write output file\n"
                               "A temporary file " + left + " could not be removed.\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
}

// Who may reach the new database: no one whom the old one did not let in.
// The runs are as unused numeric ids, in a folder that they may write in,
// from a copy of the program that they can run.
class WhoMayReachIt : public EndToEnd {
 public:
  void SetUp() override {
    EndToEnd::SetUp();
    if (IsSkipped()) return;
    if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
    ASSERT_FALSE(copy_.path().empty()) << "could not copy the program where others can run it";
    ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
  }

  // Runs the copy on `question_file` as `user` (root: as the test runs)
  // with its primary group `group` and the further `groups`.
  Finished run_as(const std::string& question_file, uid_t user, gid_t group,
                  const std::vector<gid_t>& groups) {
    const Program reachable{copy_.path().c_str(), true};
    return finish_program(start_program(reachable, {question_file}, "", false, [=] {
      umask(022);
      if (user != 0) become(user, group, groups);
    }));
  }

 private:
  ReachableCopy copy_{QUIBMAKE_PROGRAM};
};

// What a runner who may not give the new database the old one's group is
// told.
const std::string GROUP_NOT_KEPT =
    "quiz.pdb: was written, but its group could not be kept: Operation not permitted\n";

struct Ownership {
  uid_t user;
  gid_t group;
};

Ownership ownership_of(const std::string& file) {
  struct stat status;
  if (stat(file.c_str(), &status) != 0) return {};
  return {status.st_uid, status.st_gid};
}

// In a folder of the group `class` (not set-group-ID), the old database
// belongs to its owner and to `class`. A member of `class` whose own group
// is `users` keeps the group, as sed -i does, so that the members of
// `users` gain nothing; one who is no member cannot give the new file that
// group, and its group bits then grant nothing, which the run says. Root
// keeps the owner too.
TEST_F(WhoMayReachIt, TheOldGroupIsKeptOrGrantsNothing) {
  const struct {
    const char* name;
    mode_t old_mode;
    uid_t runner;
    gid_t runner_group;
    std::vector<gid_t> runner_groups;
    Ownership after;
    mode_t mode_after;
    std::string warning;
  } cases[] = {
      {"a member of the old group", 0660, RUNNER_ID, USERS_GROUP, {CLASS_GROUP},
       {RUNNER_ID, CLASS_GROUP}, 0660, ""},
      {"no member of the old group", 0666, RUNNER_ID, USERS_GROUP, {},
       {RUNNER_ID, USERS_GROUP}, 0606, GROUP_NOT_KEPT},
      {"root", 0600, 0, 0, {}, {OWNER_ID, CLASS_GROUP}, 0600, ""},
  };
  write_file("quiz.txt", "N\nq\na");
  ASSERT_EQ(chmod(path("quiz.txt").c_str(), 0644), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("quiz.pdb", OLD_DATABASE);
    ASSERT_EQ(chown(path("quiz.pdb").c_str(), OWNER_ID, CLASS_GROUP), 0);
    ASSERT_EQ(chmod(path("quiz.pdb").c_str(), c.old_mode), 0);
    Finished result = run_as("quiz.txt", c.runner, c.runner_group, c.runner_groups);
    EXPECT_EQ(result.output,
              START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n" + c.warning);
    EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
    Ownership after = ownership_of(path("quiz.pdb"));
    EXPECT_EQ(after.user, c.after.user);
    EXPECT_EQ(after.group, c.after.group);
    EXPECT_EQ(mode_of(path("quiz.pdb")), c.mode_after);
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// An old database that the runner may write through its ACL alone, who is
// no member of its group: the new file's group is the runner's own, and
// the copied ACL's entry for the owning group grants that group nothing.
TEST_F(WhoMayReachIt, ACopiedAclGivesTheRunnersGroupNothing) {
  write_file("quiz.txt", "N\nq\na");
  ASSERT_EQ(chmod(path("quiz.txt").c_str(), 0644), 0);
  write_file("quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(chown(path("quiz.pdb").c_str(), OWNER_ID, CLASS_GROUP), 0);
  ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 0660), 0);
  const std::string runner = std::to_string(RUNNER_ID);
  if (std::system(("setfacl -m u:" + runner + ":rw '" + path("quiz.pdb") + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no setfacl, or no ACLs here";
  Finished result = run_as("quiz.txt", RUNNER_ID, USERS_GROUP, {});
  EXPECT_EQ(result.output,
            START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n" + GROUP_NOT_KEPT);
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(ownership_of(path("quiz.pdb")).group, USERS_GROUP);
  EXPECT_EQ(acl_of(path("quiz.pdb")),
            "user::rw-\nuser:" + runner + ":rw-\ngroup::---\nmask::rw-\nother::---\n\n");
}

// Root who cannot give the new database the old owner says so; the new
// one is root's, and its group bits grant root's group nothing.
TEST_F(WhoMayReachIt, AnOwnerThatCouldNotBeKeptIsSaid) {
  std::string missing = strace_missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  write_file("quiz.txt", "N\nq\na");
  write_file("quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(chown(path("quiz.pdb").c_str(), OWNER_ID, CLASS_GROUP), 0);
  ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 0640), 0);
  Finished result = run({"quiz.txt"}, "", failing_call("fchown", "EPERM"));
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"
                                   "quiz.pdb: was written, but its owner and group could not be "
                                   "kept: Operation not permitted\n");
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  Ownership after = ownership_of(path("quiz.pdb"));
  EXPECT_EQ(after.user, 0u);
  EXPECT_EQ(after.group, 0u);
  EXPECT_EQ(mode_of(path("quiz.pdb")), 0600u);
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// An old database that its owner may write but not read is open for its
// place alone: its ACL still comes from it, and the attribute that only a
// reader may read is said to be lost.
TEST_F(WhoMayReachIt, AFileThatMayOnlyBeWrittenKeepsItsAcl) {
  write_file("quiz.txt", "N\nq\na");
  ASSERT_EQ(chmod(path("quiz.txt").c_str(), 0644), 0);
  write_file("quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(setxattr(path("quiz.pdb").c_str(), "user.origin", "handheld", 8, 0), 0);
  ASSERT_EQ(chown(path("quiz.pdb").c_str(), RUNNER_ID, USERS_GROUP), 0);
  const std::string owner = std::to_string(OWNER_ID);
  if (std::system(("setfacl -m u::w,g::-,o::-,u:" + owner + ":w '" + path("quiz.pdb") +
                   "' 2>/dev/null")
                      .c_str()) != 0)
    GTEST_SKIP() << "no setfacl, or no ACLs here";
  const std::string acl = acl_of(path("quiz.pdb"));
  Finished result = run_as("quiz.txt", RUNNER_ID, USERS_GROUP, {});
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"
                                   "quiz.pdb: was written, but its extended attribute "
                                   "user.origin could not be kept: Permission denied\n");
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(acl_of(path("quiz.pdb")), acl);
  EXPECT_EQ(mode_of(path("quiz.pdb")), 0220u);
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// Under a folder's default ACL, a new database gets what any new file gets
// there (as `touch` makes it): once, others could read it. An old database
// without an ACL gets none of the folder's entries: once, the user that the
// default named gained read access.
TEST_F(WhoMayReachIt, AFoldersDefaultAclGivesNoOneMore) {
  ASSERT_EQ(mkdir(path("shared").c_str(), 0777), 0);
  if (!give_default_acl(path("shared"))) GTEST_SKIP() << "no setfacl, or no ACLs here";
  write_file("shared/quiz.txt", "N\nq\na");
  ASSERT_EQ(chmod(path("shared/quiz.txt").c_str(), 0644), 0);
  int touched = open(path("shared/touched").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(touched, 0);
  close(touched);
  const std::string new_file_acl = acl_of(path("shared/touched"));
  ASSERT_NE(new_file_acl.find("other::---"), std::string::npos) << new_file_acl;
  std::remove(path("shared/touched").c_str());

  Finished result = run_as("shared/quiz.txt", 0, 0, {});
  EXPECT_EQ(result.output,
            START + "shared/quiz.txt shared/quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("shared/quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(acl_of(path("shared/quiz.pdb")), new_file_acl);

  // The old database is made there, and so inherits the default: its own
  // ACL is taken away first.
  write_file("shared/quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(std::system(("setfacl -b '" + path("shared/quiz.pdb") + "'").c_str()), 0);
  ASSERT_EQ(chmod(path("shared/quiz.pdb").c_str(), 0640), 0);
  result = run_as("shared/quiz.txt", 0, 0, {});
  EXPECT_EQ(read_file("shared/quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(acl_of(path("shared/quiz.pdb")), "user::rw-\ngroup::r--\nother::---\n\n");
  EXPECT_EQ(mode_of(path("shared/quiz.pdb")), 0640u);
  EXPECT_EQ(listing("shared"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// Root passes every access check; a database with no write bit is still
// read-only for root, and keeps its bytes.
class ReadOnlyForEveryone : public EndToEnd {};

TEST_F(ReadOnlyForEveryone, RefusedForRootToo) {
  write_file("quiz.txt", "N\nq\na");
  for (mode_t mode : {0444, 0400, 0555}) {
    SCOPED_TRACE(mode);
    write_file("quiz.pdb", OLD_DATABASE);
    ASSERT_EQ(chmod(path("quiz.pdb").c_str(), mode), 0);
    Finished result = run({"quiz.txt"});
    EXPECT_EQ(result.output, START + "Could not open output file\n");
    EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 0644), 0);
  }
}

// Runs `in_child` as the user nobody where the tests run as root, so that
// permissions hold.
void become_nobody() {
  if (geteuid() != 0) return;
  if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
  // A wrapper such as valgrind keeps files of its own in TMPDIR, which may
  // be a folder that only root can write; nobody's program copy is in /tmp.
  setenv("TMPDIR", "/tmp", 1);
}

// A rename would replace a read-only database without asking, and a folder
// that takes no new file leaves nowhere to write one.
TEST_F(EndToEnd, ReadOnlyDatabaseAndFolderAreRefused) {
  ReachableCopy copy(QUIBMAKE_PROGRAM);
  ASSERT_FALSE(copy.path().empty()) << "could not copy the program where nobody can run it";
  const Program reachable{copy.path().c_str(), true};
  auto run_as_nobody = [&](const char* question_file) {
    return finish_program(start_program(reachable, {question_file}, "", false, become_nobody));
  };
  ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
  write_file("quiz.txt", "N\nq\na");
  write_file("quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 0444), 0);
  Finished result = run_as_nobody("quiz.txt");
  EXPECT_EQ(result.output, START + "Could not open output file\n");
  EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));

  // The question file goes in before the folder is locked, which any user
  // can set up for a folder of their own.
  ASSERT_EQ(mkdir(path("locked").c_str(), 0755), 0);
  write_file("locked/quiz.txt", "N\nq\na");
  ASSERT_EQ(chmod(path("locked").c_str(), 0555), 0);
  result = run_as_nobody("locked/quiz.txt");
  EXPECT_EQ(result.output, START + "Could not open output file\n");
  EXPECT_EQ(listing("locked"), std::vector<std::string>{"quiz.txt"});
  // So that the folder can be removed by a user who is not root.
  ASSERT_EQ(chmod(path("locked").c_str(), 0755), 0);
}

// A closed pipe on standard output must not end the program by SIGPIPE:
// the database is still whole and the run ends as any other.
TEST_F(EndToEnd, ClosedPipeOnStandardOutput) {
  write_file("quiz.txt", "N\nq\na");
  pid_t child = fork();
  if (child == 0) {
    int out[2];
    if (chdir(folder_.c_str()) != 0 || pipe(out) != 0) _exit(127);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    signal(SIGPIPE, SIG_DFL);
    int none = open("/dev/null", O_RDONLY);
    dup2(none, 0);
    exec_program(QUIBMAKE_PROGRAM, {"quiz.txt"});
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
}

bool strace_found() { return std::system("command -v strace >/dev/null 2>&1") == 0; }

// The program under strace, held for a while as it opens the question file
// the second time. Returns once it is held there.
struct Held {
  pid_t strace = -1;
  int output = -1;
};

class SecondOpening : public EndToEnd {
 protected:
  void SetUp() override {
    if (!strace_found()) GTEST_SKIP() << "strace not found";
    if (std::getenv("QUIBMAKE_WRAPPER") != nullptr) GTEST_SKIP() << "not under a wrapper";
    EndToEnd::SetUp();
  }

  // `ignored`: a signal that the program finds ignored when it starts, as
  // nohup leaves SIGHUP; the other ending signals are at their default.
  // The program converts `question_file`, and is held for `seconds`.
  Held hold_at_second_opening(int ignored = 0, const std::string& question_file = "quiz.txt",
                              int seconds = 2) {
    Held held;
    int out[2];
    if (pipe(out) != 0) return held;
    std::string log = path("strace.log");
    held.strace = fork();
    if (held.strace == 0) {
      if (chdir(folder_.c_str()) != 0) _exit(127);
      int none = open("/dev/null", O_RDONLY);
      dup2(none, 0);
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        signal(signal_number, signal_number == ignored ? SIG_IGN : SIG_DFL);
      // A signal that dumps core leaves no core file in the folder.
      struct rlimit no_core {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      no_leak_checking();
      // A sanitizer build's own handlers of the faults would take the
      // program's place, as any handler that it finds at its start does.
      std::string options = std::getenv("ASAN_OPTIONS");
      options += ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0";
      setenv("ASAN_OPTIONS", options.c_str(), 1);
      std::string delay = "inject=openat:delay_enter=" + std::to_string(seconds) + "000000:when=2";
      execlp("strace", "strace", "-o", log.c_str(), "-P", question_file.c_str(), "-e",
             "trace=openat", "-e", delay.c_str(), QUIBMAKE_PROGRAM, question_file.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    held.output = out[0];
    // strace writes the start of a call when the call begins.
    for (int wait = 0; wait < 2000; ++wait) {
      std::optional<std::string> traced = read_file("strace.log");
      if (traced) {
        std::size_t first = traced->find("openat(");
        if (first != std::string::npos && traced->find("openat(", first + 1) != std::string::npos)
          break;
      }
      usleep(5000);
    }
    return held;
  }

  // The program's pid: strace's one child.
  pid_t program_of(const Held& held) {
    std::ifstream children("/proc/" + std::to_string(held.strace) + "/task/" +
                           std::to_string(held.strace) + "/children");
    pid_t program = -1;
    children >> program;
    return program;
  }

  Finished finish_held(const Held& held) {
    Finished result = finish_program(Started{held.strace, held.output});
    std::remove(path("strace.log").c_str());
    return result;
  }
};

TEST_F(SecondOpening, QuestionFileChangedOrGoneKeepsTheOldDatabase) {
  const std::string questions = "N\nq\na";
  const std::string report = START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n";
  const struct {
    const char* name;
    std::function<void(SecondOpening&)> change;
    std::string message;
    std::vector<std::string> left;
  } cases[] = {
      {"removed", [](SecondOpening& t) { std::remove(t.path("quiz.txt").c_str()); },
       "Could not open input file\n", {"quiz.pdb"}},
      {"replaced_by_a_rename",
       [&](SecondOpening& t) {
         t.write_file("saved", questions);
         std::rename(t.path("saved").c_str(), t.path("quiz.txt").c_str());
       },
       "Input file changed during conversion\n", {"quiz.pdb", "quiz.txt"}},
      {"edited_in_place_with_the_same_size",
       [](SecondOpening& t) {
         std::fstream file(t.path("quiz.txt"), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(2);
         file.put('Q');
       },
       "Input file changed during conversion\n", {"quiz.pdb", "quiz.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("quiz.txt", questions);
    write_file("quiz.pdb", OLD_DATABASE);
    Held held = hold_at_second_opening();
    c.change(*this);
    Finished result = finish_held(held);
    EXPECT_EQ(result.output, report + c.message);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
    EXPECT_EQ(listing(), c.left);
  }
}

// An interrupted run removes its temporary file and ends by the signal,
// whichever signal that ends a process it is: strace, which ran it, then
// ends by the same signal. Once, SIGUSR1, SIGALRM, SIGXCPU and the like
// left the temporary file behind.
TEST_F(SecondOpening, SignalsDuringTheConversionKeepTheOldDatabase) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                            SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGABRT, SIGSEGV, SIGRTMIN,
                            SIGRTMAX}) {
    SCOPED_TRACE(std::to_string(signal_number) + " " + strsignal(signal_number));
    write_file("quiz.txt", "N\nq\na");
    write_file("quiz.pdb", OLD_DATABASE);
    Held held = hold_at_second_opening(0, "quiz.txt", 1);
    pid_t program = program_of(held);
    ASSERT_GT(program, 0);
    EXPECT_EQ(listing().size(), 4u) << "the temporary file stands while the program is held";
    ASSERT_EQ(kill(program, signal_number), 0);
    Finished result = finish_held(held);
    // Standard output, a pipe, had collected the texts: nothing went out.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.signal, signal_number) << "it did not end by the signal";
    EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// The program works in the folder it opened: a folder renamed while it
// runs keeps nothing of it, whether the run then fails (its question file
// is gone from the old path) or a signal ends it. Once, the temporary file
// was left in the renamed folder.
TEST_F(SecondOpening, RenamedFolderKeepsNothingOfTheRun) {
  for (bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "ended by SIGTERM" : "run to its end");
    ASSERT_EQ(mkdir(path("lessons").c_str(), 0755), 0);
    write_file("lessons/quiz.txt", "N\nq\na");
    write_file("lessons/quiz.pdb", OLD_DATABASE);
    Held held = hold_at_second_opening(0, "lessons/quiz.txt", 1);
    pid_t program = program_of(held);
    ASSERT_GT(program, 0);
    EXPECT_EQ(listing("lessons").size(), 3u) << "the temporary file stands while it is held";
    ASSERT_EQ(std::rename(path("lessons").c_str(), path("moved").c_str()), 0);
    if (signalled) {
      ASSERT_EQ(kill(program, SIGTERM), 0);
    }
    Finished result = finish_held(held);
    const std::string report = START + "lessons/quiz.txt lessons/quiz.pdb N\n0\n1\n"
                                       "Questions converted: 1\n";
    EXPECT_EQ(result.output, signalled ? "" : report + "Could not open input file\n");
    EXPECT_EQ(read_file("moved/quiz.pdb"), OLD_DATABASE);
    EXPECT_EQ(listing("moved"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    ASSERT_EQ(std::system(("rm -r '" + path("moved") + "'").c_str()), 0);
  }
}

// A signal ignored by whoever started the program (nohup, a shell's trap)
// is theirs to ignore: the run goes on to its end.
TEST_F(SecondOpening, SignalsIgnoredWhenTheProgramStartsStayIgnored) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal_number));
    write_file("quiz.txt", "N\nq\na");
    write_file("quiz.pdb", OLD_DATABASE);
    Held held = hold_at_second_opening(signal_number, "quiz.txt", 1);
    pid_t program = program_of(held);
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, signal_number), 0);
    Finished result = finish_held(held);
    EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}
#endif

// The new database is on the disk before it takes the old one's place, and
// the folder holds its new name once the run has ended: the system calls
// show it, under strace on Linux and in Wine's trace of the calls into
// KERNEL32 for the Windows program. The question files: one in the
// test's folder, with and without an old database, and one in a folder of
// its own.
struct Flushed {
  const char* question_file;
  const char* database_file;
  const char* folder;  // the database's folder, from the test's own
  bool old_database;
};
const Flushed FLUSHED[] = {
    {"quiz.txt", "quiz.pdb", "", false},
    {"quiz.txt", "quiz.pdb", "", true},
    {"lessons/quiz.txt", "lessons/quiz.pdb", "lessons", true},
};

class WhatTheDiskSees : public EndToEnd {
 protected:
  void SetUp() override {
#ifndef QUIBMAKE_UNDER_WINE
    if (!strace_found()) GTEST_SKIP() << "strace not found";
#endif
    if (std::getenv("QUIBMAKE_WRAPPER") != nullptr) GTEST_SKIP() << "not under a wrapper";
    EndToEnd::SetUp();
    ASSERT_EQ(mkdir(path("lessons").c_str(), 0755), 0);
  }

  // The question file of `c`, and the old database where it has one.
  void place(const Flushed& c) {
    write_file(c.question_file, "N\nq\na");
    std::remove(path(c.database_file).c_str());
    if (c.old_database) write_file(c.database_file, OLD_DATABASE);
  }
};

#ifndef QUIBMAKE_UNDER_WINE
// One system call in strace's log: `name(arguments) = result`.
struct SystemCall {
  std::string name;
  std::string arguments;
  std::string result;
};

std::vector<SystemCall> system_calls(const std::string& log) {
  std::vector<SystemCall> calls;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // strace pads short calls with blanks before their " = ".
    std::size_t open = line.find('(');
    std::size_t equals = line.rfind(" = ");
    std::size_t close = equals == std::string::npos ? equals : line.rfind(')', equals);
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    calls.push_back({line.substr(0, open), line.substr(open + 1, close - open - 1),
                     line.substr(equals + 3)});
  }
  return calls;
}

// The path that strace -y shows for the file descriptor a call begins with.
std::string descriptor_path(const SystemCall& call) {
  std::size_t open = call.arguments.find('<');
  std::size_t close = call.arguments.find('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return "";
  return call.arguments.substr(open + 1, close - open - 1);
}

// The first string among a call's arguments, and the second.
std::string string_argument(const SystemCall& call, int which) {
  std::size_t start = 0;
  for (int k = 0; k <= which; ++k) {
    start = call.arguments.find('"', start);
    if (start == std::string::npos) return "";
    std::size_t end = call.arguments.find('"', start + 1);
    if (end == std::string::npos) return "";
    if (k == which) return call.arguments.substr(start + 1, end - start - 1);
    start = end + 1;
  }
  return "";
}

bool is_flush(const SystemCall& call) {
  return call.name == "fsync" || call.name == "fdatasync";
}

TEST_F(WhatTheDiskSees, NewDatabaseIsFlushedBeforeItsRenameAndTheFolderAfter) {
  char* real_folder = realpath(folder_.c_str(), nullptr);
  ASSERT_NE(real_folder, nullptr);
  const std::string here = real_folder;
  std::free(real_folder);
  for (const Flushed& c : FLUSHED) {
    SCOPED_TRACE(std::string(c.question_file) + (c.old_database ? ", old database" : ""));
    place(c);
    const std::string log = path("strace.log");
    Finished result = finish_program(start_program(
        Program{"strace", false},
        {"-o", log, "-y", "-e",
         "trace=write,writev,pwrite64,pwritev,fsync,fdatasync,rename,renameat,renameat2",
         QUIBMAKE_PROGRAM, c.question_file},
        "", false, no_leak_checking));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, START + c.question_file + " " + c.database_file +
                                 " N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file(c.database_file), database("N\n", {"q", "a"}));
    std::vector<SystemCall> calls = system_calls(read_file("strace.log").value_or(""));
    std::remove(log.c_str());

    // The one rename: a temporary file over the database, both named in
    // the database's folder, which the program holds open (strace -y shows
    // the folder's descriptor by its path), so that a folder renamed
    // meanwhile is still the one it works in.
    const std::string folder_path = here + (*c.folder ? "/" : "") + c.folder;
    std::vector<std::size_t> renames;
    for (std::size_t k = 0; k < calls.size(); ++k)
      if (calls[k].name.compare(0, 6, "rename") == 0) renames.push_back(k);
    ASSERT_EQ(renames.size(), 1u);
    const SystemCall& rename = calls[renames[0]];
    EXPECT_EQ(rename.name.compare(0, 8, "renameat"), 0) << rename.name;
    EXPECT_EQ(descriptor_path(rename), folder_path);
    const std::string temporary = string_argument(rename, 0);
    EXPECT_EQ(temporary.compare(0, 10, ".quibmake-"), 0) << temporary;
    const std::string database_file = c.database_file;
    EXPECT_EQ(string_argument(rename, 1), database_file.substr(database_file.rfind('/') + 1));
    EXPECT_EQ(rename.result, "0");

    // Its bytes reach the disk before it is renamed: a flush after its last
    // write.
    const std::string temporary_path = folder_path + "/" + temporary;
    bool written = false;
    bool flushed = false;
    for (std::size_t k = 0; k < renames[0]; ++k) {
      if (descriptor_path(calls[k]) != temporary_path) continue;
      bool flush = is_flush(calls[k]);
      written |= !flush;
      flushed = flush ? calls[k].result == "0" : false;
    }
    EXPECT_TRUE(written) << "the database was never written";
    EXPECT_TRUE(flushed) << "the temporary file is not flushed after its last write";

    // The folder is flushed after the rename, so that its new entry lasts.
    bool folder_flushed = false;
    for (std::size_t k = renames[0] + 1; k < calls.size(); ++k)
      folder_flushed |= is_flush(calls[k]) && descriptor_path(calls[k]) == folder_path;
    EXPECT_TRUE(folder_flushed) << "the folder is not flushed after the rename";
  }
}

// On a terminal the texts are collected and shown before each read of the
// question file, so the screen is never behind while the program may wait,
// and yet thousands of progress lines take a handful of writes.
TEST_F(EndToEnd, TerminalShowsTheTextsBeforeEachReadInFewWrites) {
  if (!strace_found()) GTEST_SKIP() << "strace not found";
  if (std::getenv("QUIBMAKE_WRAPPER") != nullptr) GTEST_SKIP() << "not under a wrapper";
  std::string questions = "Largest\r\n" + repeat('x', 200);
  for (int k = 1; k < 3000; ++k) questions += "\r\n" + repeat('x', 200);
  write_file("largest.txt", questions);
  const std::string log = path("strace.log");
  const std::string expected = START + "largest.txt largest.pdb Largest\n" +
                               numbered_lines(3000) + "Questions converted: 1500\n";
  EXPECT_EQ(shown_on_terminal(folder_, "largest.txt", expected.size(),
                              {"strace", "-o", log, "-y", "-e", "trace=read,write"}),
            expected);
  std::vector<SystemCall> calls = system_calls(read_file("strace.log").value_or(""));
  std::remove(log.c_str());

  int writes = 0;
  int first_pass_reads = 0;
  bool written_since_read = false;
  bool questions_reported = false;
  for (const SystemCall& call : calls) {
    if (call.name == "write" && call.arguments.compare(0, 2, "1<") == 0) {
      ++writes;
      written_since_read = true;
      questions_reported |= call.arguments.find("Questions converted") != std::string::npos;
    }
    // Each read of the first pass but the first follows the progress lines
    // of the block before it.
    const std::string read_from = descriptor_path(call);
    const std::string question_file = "/largest.txt";
    if (call.name == "read" && !questions_reported && read_from.size() > question_file.size() &&
        read_from.compare(read_from.size() - question_file.size(), question_file.size(),
                          question_file) == 0) {
      if (first_pass_reads > 0) {
        EXPECT_TRUE(written_since_read) << "read " << first_pass_reads + 1 << " of the first pass";
      }
      ++first_pass_reads;
      written_since_read = false;
    }
  }
  EXPECT_GE(first_pass_reads, 10);
  EXPECT_LE(writes, 60);
}
#endif

#ifdef QUIBMAKE_UNDER_WINE
// One call into KERNEL32 in Wine's relay trace, from its two lines:
//   0108:Call KERNEL32.FlushFileBuffers(00000040) ret=00401a8e
//   0108:Ret  KERNEL32.FlushFileBuffers() retval=00000001 ret=00401a8e
struct KernelCall {
  std::string name;
  std::string arguments;
  std::string result;
};

std::vector<KernelCall> kernel_calls(const std::string& trace) {
  const std::string CALL = "Call KERNEL32.";
  const std::string RETURN = "Ret  KERNEL32.";
  std::vector<KernelCall> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::size_t call = line.find(CALL);
    std::size_t open = line.find('(');
    if (call != std::string::npos && open != std::string::npos) {
      std::size_t close = line.rfind(") ret=");
      std::size_t start = call + CALL.size();
      calls.push_back({line.substr(start, open - start),
                       line.substr(open + 1, close == std::string::npos ? 0 : close - open - 1),
                       ""});
      continue;
    }
    std::size_t returned = line.find(RETURN);
    std::size_t value = line.find("retval=");
    if (returned == std::string::npos || open == std::string::npos || value == std::string::npos)
      continue;
    std::size_t start = returned + RETURN.size();
    std::string name = line.substr(start, open - start);
    for (std::size_t k = calls.size(); k-- > 0;) {
      if (calls[k].name == name && calls[k].result.empty()) {
        calls[k].result = line.substr(value + 7, 8);
        break;
      }
    }
  }
  return calls;
}

// Wine's trace writes each backslash of a path twice.
bool names_temporary_file(const KernelCall& call) {
  return call.arguments.find("\\\\.quibmake-") != std::string::npos;
}

TEST_F(WhatTheDiskSees, NewDatabaseIsFlushedBeforeItsMove) {
  for (const Flushed& c : FLUSHED) {
    SCOPED_TRACE(std::string(c.question_file) + (c.old_database ? ", old database" : ""));
    place(c);
    std::string question_file = c.question_file;
    std::string database_file = c.database_file;
    std::replace(question_file.begin(), question_file.end(), '/', '\\');
    std::replace(database_file.begin(), database_file.end(), '/', '\\');
    Finished result = finish_program(start_program(QUIBMAKE, {question_file}, "", true, [] {
      setenv("QUIBMAKE_WINEDEBUG", "+relay", 1);
    }));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, START + question_file + " " + database_file +
                                 " N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file(c.database_file), database("N\n", {"q", "a"}));
    std::vector<KernelCall> calls = kernel_calls(result.errors);

    // The one move: a temporary file of the database's folder over the
    // database, written through to the disk, its folder entry included.
    std::vector<std::size_t> moves;
    for (std::size_t k = 0; k < calls.size(); ++k)
      if (calls[k].name.compare(0, 8, "MoveFile") == 0) moves.push_back(k);
    ASSERT_EQ(moves.size(), 1u);
    const KernelCall& move = calls[moves[0]];
    const std::string folder = std::string(*c.folder ? "\\\\" : "") + c.folder;
    EXPECT_NE(move.arguments.find(folder + "\\\\.quibmake-"), std::string::npos)
        << move.arguments;
    EXPECT_NE(move.arguments.find(folder + "\\\\quiz.pdb\","), std::string::npos)
        << move.arguments;
    const unsigned long MOVEFILE_WRITE_THROUGH = 0x8;
    unsigned long flags = std::strtoul(
        move.arguments.substr(move.arguments.rfind(',') + 1).c_str(), nullptr, 16);
    EXPECT_NE(flags & MOVEFILE_WRITE_THROUGH, 0u) << move.arguments;
    EXPECT_EQ(move.result, "00000001");

    // The temporary file's handle, from its creation to the move: flushed
    // after its last write.
    std::size_t created = moves[0];
    for (std::size_t k = 0; k < moves[0]; ++k)
      if (calls[k].name == "CreateFileW" && names_temporary_file(calls[k])) created = k;
    ASSERT_LT(created, moves[0]) << "no temporary file was created";
    const std::string handle = calls[created].result;
    bool written = false;
    bool flushed = false;
    for (std::size_t k = created + 1; k < moves[0]; ++k) {
      if (calls[k].arguments.compare(0, handle.size(), handle) != 0) continue;
      if (calls[k].name == "WriteFile") {
        written = true;
        flushed = false;
      } else if (calls[k].name == "FlushFileBuffers") {
        flushed = calls[k].result == "00000001";
      }
    }
    EXPECT_TRUE(written) << "the database was never written";
    EXPECT_TRUE(flushed) << "the temporary file is not flushed after its last write";
  }
}
#endif

#ifdef QUIBMAKE_UNDER_WINE
// What a Windows user types: backslashes, blanks in quotes, wildcards, and
// paths whose letter case does not matter.
TEST_F(EndToEnd, WindowsCommandLinesAndPaths) {
  write_file("my quiz.txt", "N\nq\na");
  Finished quoted = run({"my quiz.txt"});
  EXPECT_EQ(quoted.output, START + "my quiz.txt my quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("my quiz.pdb"), database("N\n", {"q", "a"}));

  // Expanded, two files would make two arguments and the usage text again.
  write_file("other.txt", "N\nq\na");
  EXPECT_EQ(run({"*.txt"}).output, START + "Could not open input file\n");

  ASSERT_EQ(mkdir(path("lessons").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("lessons.2").c_str(), 0755), 0);
  write_file("lessons/quiz.txt", "L\nq");
  write_file("lessons.2/quiz.txt", "M\nq");
  write_file("quiz.txt", "P\nq");
  const struct {
    const char* argument;
    const char* database;
    const char* name;
  } paths[] = {
      {"lessons\\quiz.txt", "lessons/quiz.pdb", "L\n"},
      {"lessons.2\\quiz.txt", "lessons.2/quiz.pdb", "M\n"},
      {".\\quiz.txt", "quiz.pdb", "P\n"},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.argument);
    run({p.argument});
    EXPECT_EQ(read_file(p.database), database(p.name, {"q"}));
  }

  write_file("case.pdb", "N\nq\na");
  Finished refused = run({"CASE.PDB"});
  EXPECT_EQ(refused.output, START + "Output file would overwrite input file\n");
  EXPECT_EQ(read_file("case.pdb"), "N\nq\na");
}

// Names in no ANSI code page reach the program whole: wmain and the wide
// calls. Piped, the echo is UTF-8.
TEST_F(EndToEnd, NamesInAnyScript) {
  const std::string names[] = {
      "\xCE\xA9mega",                            // Ωmega
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // 日本語
      "quiz\xF0\x9F\xA6\x89",                    // quiz and an owl, past the basic plane
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    write_file(name + ".txt", bytes("44 65 6D 6F 0D 0A 32 2B 32 3F 0D 0A 34"));
    Finished result = run({name + ".txt"});
    EXPECT_EQ(result.output, START + name + ".txt " + name +
                                 ".pdb Demo\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file(name + ".pdb"), DEMO_DATABASE);
    EXPECT_EQ(listing(), (std::vector<std::string>{name + ".pdb", name + ".txt"}));
    std::remove(path(name + ".txt").c_str());
    std::remove(path(name + ".pdb").c_str());
  }
}

// Windows decides which names are devices, and they are refused before
// they are opened: AUX would wait for ever, NUL would read as an empty
// file. Each name here is also an ordinary file in the folder, which the
// "\\?\" form alone would open and convert.
TEST_F(EndToEnd, DeviceNamesAreRefusedAtOnce) {
  const char* devices[] = {"aux.txt", "con.txt", "nul", "aux", "AUX.txt",
                           "com1.quiz.txt", "con .txt", "nul."};
  std::vector<std::string> files;
  for (const char* device : devices) {
    write_file(device, "N\nq\na");
    files.push_back(device);
  }
  std::sort(files.begin(), files.end());
  alarm(120);  // a program that waits on a device ends the test, not CI
  for (const char* device : devices) {
    SCOPED_TRACE(device);
    time_t began = time(nullptr);
    Finished result = run({device});
    EXPECT_LT(time(nullptr) - began, 10);
    EXPECT_EQ(result.output, START + "Could not open input file\n");
    EXPECT_EQ(listing(), files);
  }
  alarm(0);

  // Names that only begin like a device are files.
  for (const char* name : {"auxiliary", "lpt10"}) {
    SCOPED_TRACE(name);
    write_file(std::string(name) + ".txt", "N\nq\na");
    Finished result = run({std::string(name) + ".txt"});
    EXPECT_EQ(result.output, START + name + ".txt " + name +
                                 ".pdb N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file(std::string(name) + ".pdb"), database("N\n", {"q", "a"}));
  }
}

// con.d\quiz.txt is a file, and its database stands beside it in con.d,
// not at con.pdb, which names the console (where the whole path was once
// cut at its first '.'). The file that stands under that name here is left
// alone.
TEST_F(EndToEnd, DatabasePathInAFolderNamedLikeADevice) {
  ASSERT_EQ(mkdir(path("con.d").c_str(), 0755), 0);
  write_file("con.d/quiz.txt", "N\nq\na");
  write_file("con.pdb", OLD_DATABASE);
  Finished result = run({"con.d\\quiz.txt"});
  EXPECT_EQ(result.output,
            START + "con.d\\quiz.txt con.d\\quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("con.pdb"), OLD_DATABASE);
  EXPECT_EQ(read_file("con.d/quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(listing(), (std::vector<std::string>{"con.d", "con.pdb"}));
  EXPECT_EQ(listing("con.d"), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// A hidden or system database stays one once replaced. Wine keeps the
// system attribute in the extended attribute user.DOSATTRIB (and takes a
// name that starts with a dot for hidden), so that is where the test looks.
class WindowsAttributes : public EndToEnd {
 public:
  std::string dos_attributes(const std::string& name) {
    char value[32];
    ssize_t got = getxattr(path(name).c_str(), "user.DOSATTRIB", value, sizeof value);
    return got < 0 ? std::string() : std::string(value, static_cast<std::size_t>(got));
  }
};

TEST_F(WindowsAttributes, SystemDatabaseStaysOne) {
  write_file("quiz.txt", "N\nq\na");
  write_file("quiz.pdb", OLD_DATABASE);
  const std::string system = "0x4";
  if (setxattr(path("quiz.pdb").c_str(), "user.DOSATTRIB", system.data(), system.size(), 0) != 0)
    GTEST_SKIP() << "no user extended attributes on this file system";
  Finished result = run({"quiz.txt"});
  EXPECT_EQ(result.output, START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n");
  EXPECT_EQ(read_file("quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(dos_attributes("quiz.pdb"), system);
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));

  // An ordinary database stays ordinary, though its temporary file was
  // hidden.
  ASSERT_EQ(removexattr(path("quiz.pdb").c_str(), "user.DOSATTRIB"), 0);
  run({"quiz.txt"});
  std::string plain = dos_attributes("quiz.pdb");
  EXPECT_TRUE(plain.empty() || plain == "0x0" || plain == "0x20") << plain;
}

// A rename would replace a read-only database without asking; Windows
// users expect the refusal that opening it for writing gave. Wine makes
// the attribute of the permission bits, so this holds as root too.
TEST_F(EndToEnd, ReadOnlyDatabaseIsRefused) {
  write_file("quiz.txt", "N\nq\na");
  write_file("quiz.pdb", OLD_DATABASE);
  ASSERT_EQ(chmod(path("quiz.pdb").c_str(), 0444), 0);
  Finished result = run({"quiz.txt"});
  EXPECT_EQ(result.output, START + "Could not open output file\n");
  EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// Past MAX_PATH through the "\\?\" form. Wine does not hold programs to
// that limit, so this shows the form at work, not the limit lifted; the
// unit tests of the form cover the rest.
TEST_F(EndToEnd, PathsPastMaxPath) {
  for (std::size_t length : {300, 1000}) {
    SCOPED_TRACE(length);
    std::string name = path_of_length(length);
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1))
      mkdir(path(name.substr(0, slash)).c_str(), 0755);
    write_file(name, "N\nq\na");
    std::string windows_name = name;
    std::replace(windows_name.begin(), windows_name.end(), '/', '\\');
    std::string database_name = name.substr(0, name.find('.')) + ".pdb";
    std::string windows_database = windows_name.substr(0, windows_name.find('.')) + ".pdb";
    Finished result = run({windows_name});
    EXPECT_EQ(result.output, START + windows_name + " " + windows_database +
                                 " N\n0\n1\nQuestions converted: 1\n");
    EXPECT_EQ(read_file(database_name), database("N\n", {"q", "a"}));
  }
}

// The Windows program with its standard output on a terminal, and so on a
// console, and its standard input on a pipe: the keyboard.
struct OnConsole {
  pid_t child = -1;
  int terminal = -1;
  int keyboard = -1;
};

// `wine_trace`: Wine's debug channels to trace, into the file `trace_file`.
OnConsole start_on_console(const std::string& folder, const std::string& argument,
                           const char* wine_trace = nullptr, const std::string& trace_file = "") {
  OnConsole started;
  int screen;
  int keys[2];
  if (!open_raw_terminal(started.terminal, screen) || pipe(keys) != 0) return started;
  started.child = fork();
  if (started.child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    dup2(keys[0], 0);
    dup2(screen, 1);
    close(keys[0]);
    close(keys[1]);
    close(screen);
    close(started.terminal);
    if (wine_trace != nullptr) {
      setenv("QUIBMAKE_WINEDEBUG", wine_trace, 1);
      int trace = open(trace_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (trace < 0) _exit(127);
      dup2(trace, 2);
      close(trace);
    }
    exec_program(QUIBMAKE_PROGRAM, {argument});
  }
  close(keys[0]);
  close(screen);
  started.keyboard = keys[1];
  return started;
}

// Reads the screen until it shows `last` at its end, or for 20 seconds.
std::string read_screen(const OnConsole& started, const std::string& last) {
  return read_screen_until(started.terminal, last);
}

// On a console the paths are shown as typed, through WriteConsoleW, with
// their control characters as '?': here U+007F and U+0085, beside an
// omega. (Wine's console draws a character past the basic plane as two
// U+FFFD, whatever the program wrote; NamesInAnyScript shows the owl
// piped.) The name's bytes are shown in the handheld's
// characters (Windows-1252 for 0x80 to 0x9F, U+FFFD for the undefined
// 0x81, ISO-8859-1 above), its control bytes as '?'. Piped, every byte of
// the name goes out as it stands and the paths in UTF-8. The database
// keeps the name as it stands either way.
TEST_F(EndToEnd, ConsoleShowsWhatWasTyped) {
  const std::string name = "\x1B[2J\aQ\x9B\x85\x80\x81\xE9\xFF\x7Fz\n";
  const std::string stem = "quiz\x7F\xC2\x85\xCE\xA9";
  write_file(stem + ".txt", name + "q\na");
  const std::string shown_stem = "quiz??\xCE\xA9";
  const std::string end = "Questions converted: 1\n";
  const std::string on_screen =
      START + shown_stem + ".txt " + shown_stem + ".pdb " +
      "?[2J?Q\xE2\x80\xBA\xE2\x80\xA6\xE2\x82\xAC\xEF\xBF\xBD\xC3\xA9\xC3\xBF?z\n"
      "0\n1\n" + end;

  OnConsole started = start_on_console(folder_, stem + ".txt");
  ASSERT_GT(started.child, 0);
  EXPECT_EQ(read_screen(started, end), on_screen);
  int status = 0;
  EXPECT_EQ(waitpid(started.child, &status, WNOHANG), 0) << "the program did not wait";
  EXPECT_EQ(::write(started.keyboard, "\n", 1), 1);
  close(started.keyboard);
  EXPECT_EQ(waitpid(started.child, &status, 0), started.child);
  close(started.terminal);
  EXPECT_EQ(read_file(stem + ".pdb"), database(name, {"q", "a"}));

  Finished piped = run({stem + ".txt"});
  EXPECT_EQ(piped.output, START + stem + ".txt " + stem + ".pdb " + name + "0\n1\n" + end);
  EXPECT_EQ(read_file(stem + ".pdb"), database(name, {"q", "a"}));
}

// With standard input on the console too, the wait takes the line that
// ends it, and what was typed after it is thrown away, so that none of it
// reaches cmd as a command: Wine's trace shows the console's input buffer
// flushed after the last read. Once, no test reached this path, and the
// discard could go unseen.
TEST_F(EndToEnd, ConsoleWaitThrowsAwayWhatWasTypedAfterTheLine) {
  write_file("quiz.txt", "N\nq\na");
  const std::string trace_file = path("trace.txt");
  int terminal;
  int screen;
  ASSERT_EQ(openpty(&terminal, &screen, nullptr, nullptr, nullptr), 0);
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder_.c_str()) != 0) _exit(127);
    dup2(screen, 0);
    dup2(screen, 1);
    close(screen);
    close(terminal);
    setenv("QUIBMAKE_WINEDEBUG", "+relay", 1);
    int trace = open(trace_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (trace < 0) _exit(127);
    dup2(trace, 2);
    close(trace);
    exec_program(QUIBMAKE_PROGRAM, {"quiz.txt"});
  }
  close(screen);
  OnConsole started{child, terminal, -1};
  read_screen(started, "Questions converted: 1\n");
  // Wine's console takes keys from the terminal once it is ready for them,
  // and a key at a time, as a user types; on a busy machine the first keys
  // may come too early, and are typed once more.
  int status = 0;
  for (int attempt = 0; attempt < 5 && waitpid(child, &status, WNOHANG) == 0; ++attempt) {
    usleep(500000);
    for (char key : std::string("yes\rls\r")) {
      EXPECT_EQ(::write(terminal, &key, 1), 1);
      usleep(50000);
    }
    for (int wait = 0; wait < 30 && waitpid(child, &status, WNOHANG) == 0; ++wait)
      usleep(100000);
  }
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "the wait did not end";
  }
  close(terminal);
  std::vector<KernelCall> calls = kernel_calls(read_file("trace.txt").value_or(""));
  std::remove(trace_file.c_str());
  std::size_t last_read = calls.size();
  std::size_t flush = calls.size();
  for (std::size_t k = 0; k < calls.size(); ++k) {
    if (calls[k].name == "ReadFile" || calls[k].name == "ReadConsoleA" ||
        calls[k].name == "ReadConsoleW")
      last_read = k;
    if (calls[k].name == "FlushConsoleInputBuffer") flush = k;
  }
  ASSERT_LT(last_read, calls.size()) << "the wait read nothing";
  ASSERT_LT(flush, calls.size()) << "what was typed after the line is kept";
  EXPECT_GT(flush, last_read);
  EXPECT_EQ(calls[flush].result, "00000001");
}

// On a console the texts are collected and written before each read of the
// question file: the largest file's thousands of progress lines take a
// handful of WriteConsoleW calls, one before each read of the first pass,
// as Wine's trace of the calls into KERNEL32 shows them.
TEST_F(EndToEnd, ConsoleTakesTheTextsInFewWrites) {
  std::string questions = "Largest\r\n" + repeat('x', 200);
  for (int k = 1; k < 3000; ++k) questions += "\r\n" + repeat('x', 200);
  write_file("largest.txt", questions);
  const std::string end = "Questions converted: 1500\n";
  OnConsole started = start_on_console(folder_, "largest.txt", "+relay", path("trace.log"));
  ASSERT_GT(started.child, 0);
  EXPECT_EQ(read_screen(started, end),
            START + "largest.txt largest.pdb Largest\n" + numbered_lines(3000) + end);
  EXPECT_EQ(::write(started.keyboard, "\n", 1), 1);
  close(started.keyboard);
  int status = 0;
  EXPECT_EQ(waitpid(started.child, &status, 0), started.child);
  close(started.terminal);

  std::vector<KernelCall> calls = kernel_calls(read_file("trace.log").value_or(""));
  std::remove(path("trace.log").c_str());
  int writes = 0;
  int openings = 0;
  std::string question_file;
  int first_pass_reads = 0;
  bool written_since_read = false;
  for (const KernelCall& call : calls) {
    if (call.name == "WriteConsoleW") {
      ++writes;
      written_since_read = true;
    } else if (call.name == "CreateFileW" &&
               call.arguments.find("largest.txt") != std::string::npos) {
      ++openings;
      question_file = call.result;
    } else if (call.name == "ReadFile" && openings == 1 &&
               call.arguments.compare(0, question_file.size(), question_file) == 0) {
      if (first_pass_reads > 0) {
        EXPECT_TRUE(written_since_read) << "read " << first_pass_reads + 1 << " of the first pass";
      }
      ++first_pass_reads;
      written_since_read = false;
    }
  }
  EXPECT_EQ(openings, 2);
  EXPECT_GE(first_pass_reads, 10);
  EXPECT_LE(writes, 60);
}

// Holds the program in the middle of its conversion, started on a console
// with a question file of 3000 record lines: nobody reads the terminal, so
// the console stops taking its texts while the temporary file stands. True
// once the program is held there.
bool held_by_its_console(const EndToEnd& fixture, const OnConsole& started) {
  bool temporary_file = false;
  for (int tries = 0; tries < 600 && !temporary_file; ++tries) {
    usleep(50000);
    for (const std::string& name : fixture.listing())
      if (name.compare(0, 10, ".quibmake-") == 0) temporary_file = true;
  }
  usleep(500000);
  return temporary_file && waitpid(started.child, nullptr, WNOHANG) == 0;
}

// Ctrl-C in the middle of the conversion. Wine hands SIGINT to the program
// as Ctrl-C; the handler removes the temporary file, and the old database
// stays as it was.
TEST_F(EndToEnd, CtrlCKeepsTheOldDatabase) {
  write_file("quiz.txt", "N\n" + numbered_lines(3000));
  write_file("quiz.pdb", OLD_DATABASE);
  OnConsole started = start_on_console(folder_, "quiz.txt");
  ASSERT_GT(started.child, 0);
  EXPECT_TRUE(held_by_its_console(*this, started));

  ASSERT_EQ(kill(started.child, SIGINT), 0);
  alarm(60);
  int status = 0;
  EXPECT_EQ(waitpid(started.child, &status, 0), started.child);
  alarm(0);
  close(started.keyboard);
  close(started.terminal);
  EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
  EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// The question file changes while the program is held by its console:
// edited in place at the same size, or replaced by a rename with a file of
// the same size and modification time. Where the console holds the
// program, in the progress lines or at "Questions converted" (Wine's
// console draws late when the machine is busy), decides which test finds
// the change: the end of the first pass (a new modification time; the file
// still open has lost its name and so has a new change time), or the second
// opening (another file on the volume).
TEST_F(EndToEnd, ChangedQuestionFileKeepsTheOldDatabase) {
  const std::string question_file = "N\n" + numbered_lines(3000);
  std::string edited = question_file;
  edited[2] = 'X';
  // An edit in place whose times are put back, as some editors and sync
  // tools do, shows in the change time alone.
  enum class Change { edited_in_place, replaced, edited_with_its_times_put_back };
  for (Change change :
       {Change::edited_in_place, Change::replaced, Change::edited_with_its_times_put_back}) {
    SCOPED_TRACE(static_cast<int>(change));
    write_file("quiz.txt", question_file);
    write_file("quiz.pdb", OLD_DATABASE);
    OnConsole started = start_on_console(folder_, "quiz.txt");
    ASSERT_GT(started.child, 0);
    EXPECT_TRUE(held_by_its_console(*this, started));
    struct stat original;
    ASSERT_EQ(stat(path("quiz.txt").c_str(), &original), 0);
    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    if (change == Change::replaced) {
      write_file("quiz.new", edited);
      ASSERT_EQ(utimensat(AT_FDCWD, path("quiz.new").c_str(), times, 0), 0);
      ASSERT_EQ(rename(path("quiz.new").c_str(), path("quiz.txt").c_str()), 0);
    } else {
      sleep(1);  // past any granularity of the modification and change times
      write_file("quiz.txt", edited);
      if (change == Change::edited_with_its_times_put_back) {
        ASSERT_EQ(utimensat(AT_FDCWD, path("quiz.txt").c_str(), times, 0), 0);
      }
    }

    const std::string end = "Input file changed during conversion\n";
    const std::string shown = read_screen(started, end);
    const std::string first_pass = START + "quiz.txt quiz.pdb N\n" + numbered_lines(3000);
    EXPECT_TRUE(shown == first_pass + end ||
                shown == first_pass + "Questions converted: 1500\n" + end)
        << shown.substr(first_pass.size() < shown.size() ? first_pass.size() : 0);
    EXPECT_EQ(::write(started.keyboard, "\n", 1), 1);
    close(started.keyboard);
    EXPECT_EQ(waitpid(started.child, nullptr, 0), started.child);
    close(started.terminal);
    EXPECT_EQ(read_file("quiz.pdb"), OLD_DATABASE);
    EXPECT_EQ(listing(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}
#endif

}  // namespace
