// Runs the DOS program, QUIBMAKE.COM, under DOSBox, headless, and compares
// its whole standard output and every database with the bytes that the
// native tests expect, the line ends as CR LF. DOSBox takes most of a second
// to start, so the cases that cannot hang share one start: a batch file
// runs them one after the other, each in a folder of its own, its standard
// output to a file of its own. A device could hang its run, so each device
// has a start of its own, under a time limit.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/conversion_cases.h"
#include "support/database_bytes.h"
#include "support/program_run.h"

namespace {

// A DOS program's text: each line feed after a carriage return.
std::string dos_lines(const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool have(const char* command) {
  return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a shell command, and whether it succeeded.
bool shell(const std::string& command, std::string* output = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  std::string text;
  char chunk[4096];
  for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, got);
  if (output != nullptr) *output = text;
  return pclose(pipe) == 0;
}

std::string in_quotes(const std::string& text) { return "'" + text + "'"; }

// The largest question file that is accepted: a name line and 3000 records
// of 200 bytes, CR LF line ends.
std::string largest_question_file() {
  std::string questions = "Largest\r\n";
  for (int k = 0; k < 3000; ++k) questions += repeat('x', 200) + "\r\n";
  return questions;
}

std::string numbered_lines(int count) {
  std::string lines;
  for (int k = 0; k < count; ++k) lines += std::to_string(k) + "\n";
  return lines;
}

class UnderDosBox : public ProgramFolder {
 public:
  UnderDosBox() : ProgramFolder("/tmp/quibmake-dos-XXXXXX") {}

  void SetUp() override {
    if (!have("dosbox")) GTEST_SKIP() << "dosbox not found: the DOS tests are skipped";
    ProgramFolder::SetUp();
    for (const char* folder : {"home", "c", "c/OUT"})
      ASSERT_EQ(mkdir(path(folder).c_str(), 0755), 0) << folder;
    ASSERT_TRUE(shell("cp " + in_quotes(QUIBMAKE_DOS_PROGRAM) + " " + in_quotes(path("c/QUIBMAKE.COM"))));
  }

  // A folder of its own on drive C:, for one run.
  std::string case_folder(const std::string& name) {
    EXPECT_EQ(mkdir(path("c/" + name).c_str(), 0755), 0) << name;
    return name;
  }

  // Runs `program` with the command tail `tail` in `folder` (on C: unless
  // it names a drive), standard input from `input`; its standard output
  // becomes output(number).
  int add_run(const std::string& folder, const std::string& tail,
              const std::string& input = "NUL", const std::string& program = "C:\\QUIBMAKE.COM") {
    int number = runs_++;
    if (folder.size() >= 2 && folder[1] == ':')
      batch_ += folder.substr(0, 2) + "\r\ncd " + folder.substr(2) + "\r\n";
    else
      batch_ += "c:\r\ncd \\" + folder + "\r\n";
    batch_ += program + (tail.empty() ? "" : " " + tail) + " <" + input + " >C:\\OUT\\" +
              std::to_string(number) + ".TXT\r\n";
    return number;
  }

  void add_line(const std::string& line) { batch_ += line + "\r\n"; }

  // Forgets the runs and lines added so far, for another start.
  void clear_batch() {
    batch_.clear();
    runs_ = 0;
  }

  // Starts DOSBox on the batch file; false when it did not end within
  // `seconds`, or did not end by itself. `mounts` go before it, as
  // [autoexec] lines; `in_front` runs it (strace and its options).
  bool start_dosbox(int seconds, const std::string& mounts = "", const std::string& in_front = "") {
    write_file("c/RUN.BAT", "@echo off\r\n" + batch_);
    write_file("dosbox.conf",
               "[sdl]\noutput=surface\n[dosbox]\nmemsize=16\n[cpu]\ncore=normal\ncycles=max\n"
               "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\n"
               "mount c " + path("c") + "\n" + mounts + "c:\nCALL RUN.BAT\nexit\n");
    std::string command = "cd " + in_quotes(folder_) + " && HOME=" + in_quotes(path("home")) +
                          " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 2 " +
                          std::to_string(seconds) + " " + in_front + " dosbox -conf dosbox.conf -noconsole" +
                          " >dosbox.log 2>&1";
    int status = std::system(command.c_str());
    std::remove(path("c/RUN.BAT").c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string output(int number) {
    return read_file("c/OUT/" + std::to_string(number) + ".TXT").value_or("(no output)");
  }

  // The names in a folder on C:, in lower case: DOS gives the files it
  // makes names in capitals.
  std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : listing("c/" + folder)) names.push_back(lower(name));
    std::sort(names.begin(), names.end());
    return names;
  }

  // The file `name` in a folder on C:, whatever the letter case of its name.
  std::optional<std::string> file_in(const std::string& folder, const std::string& name) {
    for (const std::string& present : listing("c/" + folder))
      if (lower(present) == lower(name)) return read_file("c/" + folder + "/" + present);
    return std::nullopt;
  }

 private:
  std::string batch_;
  int runs_ = 0;
};

// Every case of the native tests, with no database beside the question
// file and with an old one, which a refusal keeps byte for byte; nothing
// else is left in the folder. Two halves, each one DOSBox start.
void run_cases(UnderDosBox& dos, std::size_t first, std::size_t end) {
  struct Run {
    const Case* c;
    bool old_database;
    std::string folder;
    int number;
  };
  std::vector<Run> runs;
  for (std::size_t k = first; k < end; ++k) {
    for (bool old_database : {false, true}) {
      std::string folder = dos.case_folder("T" + std::to_string(runs.size()));
      dos.write_file("c/" + folder + "/quiz.txt", CASES[k].question_file);
      if (old_database) dos.write_file("c/" + folder + "/quiz.pdb", OLD_DATABASE);
      runs.push_back({&CASES[k], old_database, folder, dos.add_run(folder, "quiz.txt")});
    }
  }
  ASSERT_TRUE(dos.start_dosbox(60));
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.c->name) + (run.old_database ? ", old database" : ""));
    EXPECT_EQ(dos.output(run.number), dos_lines(START + run.c->expected_output));
    if (run.c->expected_database || run.old_database) {
      EXPECT_EQ(dos.file_in(run.folder, "quiz.pdb"),
                run.c->expected_database ? run.c->expected_database : OLD_DATABASE);
      EXPECT_EQ(dos.names_in(run.folder), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    } else {
      EXPECT_EQ(dos.names_in(run.folder), std::vector<std::string>{"quiz.txt"});
    }
  }
}

constexpr std::size_t CASE_COUNT = sizeof CASES / sizeof CASES[0];

TEST_F(UnderDosBox, CasesFirstHalf) { run_cases(*this, 0, CASE_COUNT / 2); }
TEST_F(UnderDosBox, CasesSecondHalf) { run_cases(*this, CASE_COUNT / 2, CASE_COUNT); }

// The command tail is split as the other builds' systems split a command
// line: blanks and tabs separate, a double-quoted stretch stays within one
// argument. Exactly one argument converts.
TEST_F(UnderDosBox, ArgumentsFromTheCommandTail) {
  struct Tail {
    const char* tail;
    std::string expected;
    bool converts;
  };
  const std::string converted = "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n";
  const Tail tails[] = {
      {"", USAGE, false},
      {"quiz.txt quiz.txt", USAGE, false},
      {"quiz.txt\tquiz.txt", USAGE, false},
      {"\"quiz.txt\" x", USAGE, false},
      {"quiz.txt", converted, true},
      {"  quiz.txt\t ", converted, true},
      {"\"quiz.txt\"", converted, true},
      {"qu\"iz.t\"xt", converted, true},
      {"\"\"", "Could not open input file\n", false},
      {"missing.txt", "Could not open input file\n", false},
  };
  std::vector<std::string> folders;
  std::vector<int> numbers;
  for (const Tail& tail : tails) {
    folders.push_back(case_folder("T" + std::to_string(folders.size())));
    write_file("c/" + folders.back() + "/quiz.txt", "N\nq\na");
    numbers.push_back(add_run(folders.back(), tail.tail));
  }
  // Typed ahead: the wait takes its one character from the file.
  std::string keys_folder = case_folder("KEYS");
  write_file("c/KEYS/KEYS.TXT", "yes\r\n");
  int keys = add_run(keys_folder, "", "KEYS.TXT");
  ASSERT_TRUE(start_dosbox(30));
  for (std::size_t k = 0; k < folders.size(); ++k) {
    SCOPED_TRACE(tails[k].tail);
    EXPECT_EQ(output(numbers[k]), dos_lines(START + tails[k].expected));
    if (tails[k].converts) {
      EXPECT_EQ(file_in(folders[k], "quiz.pdb"), database("N\n", {"q", "a"}));
      EXPECT_EQ(names_in(folders[k]), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    } else {
      EXPECT_EQ(names_in(folders[k]), std::vector<std::string>{"quiz.txt"});
    }
  }
  EXPECT_EQ(output(keys), dos_lines(START + USAGE));
}

// The database stands beside its question file, '\', '/' and a drive's
// colon ending a folder, whatever dots the folders hold.
TEST_F(UnderDosBox, DatabaseBesideItsQuestionFile) {
  struct Spelling {
    const char* argument;
    const char* folder;    // the question file's, within the run's folder
    const char* database;  // as the echo shows it
  };
  const Spelling spellings[] = {
      {"sub\\quiz.txt", "SUB", "sub\\quiz.pdb"},
      {"sub/quiz.txt", "SUB", "sub/quiz.pdb"},
      {"lessons.2\\quiz.txt", "LESSONS.2", "lessons.2\\quiz.pdb"},
      {"c:quiz.txt", "", "c:quiz.pdb"},
      {"c:sub\\quiz.txt", "SUB", "c:sub\\quiz.pdb"},
  };
  std::vector<std::string> folders;
  std::vector<int> numbers;
  for (const Spelling& spelling : spellings) {
    folders.push_back(case_folder("T" + std::to_string(folders.size())));
    std::string inner = spelling.folder[0] == '\0' ? "" : std::string("/") + spelling.folder;
    if (!inner.empty()) {
      ASSERT_EQ(mkdir(path("c/" + folders.back() + inner).c_str(), 0755), 0);
    }
    write_file("c/" + folders.back() + inner + "/quiz.txt", "N\nq\na");
    numbers.push_back(add_run(folders.back(), spelling.argument));
  }
  ASSERT_TRUE(start_dosbox(30));
  for (std::size_t k = 0; k < folders.size(); ++k) {
    const Spelling& spelling = spellings[k];
    SCOPED_TRACE(spelling.argument);
    EXPECT_EQ(output(numbers[k]),
              dos_lines(START + spelling.argument + " " + spelling.database +
                        " N\n0\n1\nQuestions converted: 1\n"));
    std::string inner =
        spelling.folder[0] == '\0' ? folders[k] : folders[k] + "/" + spelling.folder;
    EXPECT_EQ(file_in(inner, "quiz.pdb"), database("N\n", {"q", "a"}));
    EXPECT_EQ(names_in(inner), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// TRUENAME tells that the database would be the question file itself,
// however the path spells it: letter case, .\ and ..\, and a name that DOS
// cuts to 8.3 (quiz.pdbx opens QUIZ.PDB). The file keeps every byte.
TEST_F(UnderDosBox, SameFileUnderOtherSpellings) {
  const char* spellings[] = {"quiz.pdb", "QUIZ.PDB", ".\\quiz.pdb", "..\\T0\\quiz.pdb",
                             "quiz.pdbx", "C:\\T0\\QUIZ.PDB", "c:quiz.pdb"};
  std::string folder = case_folder("T0");
  const std::string questions = "N\nq\na";
  write_file("c/T0/quiz.pdb", questions);
  std::vector<int> numbers;
  for (const char* spelling : spellings) numbers.push_back(add_run(folder, spelling));
  ASSERT_TRUE(start_dosbox(30));
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    SCOPED_TRACE(spellings[k]);
    EXPECT_EQ(output(numbers[k]), dos_lines(START + "Output file would overwrite input file\n"));
  }
  EXPECT_EQ(file_in(folder, "quiz.pdb"), questions);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"quiz.pdb"});
}

// The old database steps aside to a free name while the new one takes its
// place, and the temporary file too takes a free name: files that stand
// under the first names tried are neither overwritten nor removed.
TEST_F(UnderDosBox, TemporaryAndAsideNamesThatAreTaken) {
  std::string folder = case_folder("T0");
  write_file("c/T0/quiz.txt", "N\nq\na");
  write_file("c/T0/quiz.pdb", OLD_DATABASE);
  write_file("c/T0/QUIZ.$00", "the user's own $00");
  write_file("c/T0/QUIZ.~00", "the user's own ~00");
  int number = add_run(folder, "quiz.txt");
  ASSERT_TRUE(start_dosbox(30));
  EXPECT_EQ(output(number), dos_lines(START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"));
  EXPECT_EQ(file_in(folder, "quiz.pdb"), database("N\n", {"q", "a"}));
  EXPECT_EQ(file_in(folder, "QUIZ.$00"), "the user's own $00");
  EXPECT_EQ(file_in(folder, "QUIZ.~00"), "the user's own ~00");
  EXPECT_EQ(names_in(folder),
            (std::vector<std::string>{"quiz.$00", "quiz.pdb", "quiz.txt", "quiz.~00"}));
}

// Every numbered name taken but one, for the temporary file and for the
// aside name each: both digits of the number count. The files that stand
// under the names tried keep their bytes.
TEST_F(UnderDosBox, AllButOneOfTheNumberedNamesTaken) {
  const struct {
    unsigned temporary_free;
    unsigned aside_free;
  } cases[] = {{1, 1}, {57, 64}};
  auto numbered = [](char mark, unsigned number) {
    return std::string("QUIZ.") + mark + char('0' + number / 10) + char('0' + number % 10);
  };
  std::vector<int> numbers;
  for (const auto& c : cases) {
    std::string folder = case_folder("T" + std::to_string(numbers.size()));
    write_file("c/" + folder + "/quiz.txt", "N\nq\na");
    write_file("c/" + folder + "/quiz.pdb", OLD_DATABASE);
    for (unsigned number = 0; number < 100; ++number) {
      if (number != c.temporary_free)
        write_file("c/" + folder + "/" + numbered('$', number), "own " + numbered('$', number));
      if (number != c.aside_free)
        write_file("c/" + folder + "/" + numbered('~', number), "own " + numbered('~', number));
    }
    numbers.push_back(add_run(folder, "quiz.txt"));
  }
  ASSERT_TRUE(start_dosbox(30));
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    const auto& c = cases[k];
    std::string folder = "T" + std::to_string(k);
    SCOPED_TRACE(numbered('$', c.temporary_free) + " and " + numbered('~', c.aside_free));
    EXPECT_EQ(output(numbers[k]),
              dos_lines(START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"));
    EXPECT_EQ(file_in(folder, "quiz.pdb"), database("N\n", {"q", "a"}));
    std::vector<std::string> names{"quiz.pdb", "quiz.txt"};
    for (unsigned number = 0; number < 100; ++number) {
      for (char mark : {'$', '~'}) {
        if (number == (mark == '$' ? c.temporary_free : c.aside_free)) continue;
        std::string name = numbered(mark, number);
        EXPECT_EQ(file_in(folder, name), "own " + name);
        names.push_back(lower(name));
      }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names_in(folder), names);
  }
}

// An old database that DOS does not open for writing (here one that the
// host keeps immutable) is refused before anything is written.
TEST_F(UnderDosBox, OldDatabaseThatCannotBeOpenedForWriting) {
  std::string folder = case_folder("T0");
  write_file("c/T0/quiz.txt", "N\nq\na");
  write_file("c/T0/quiz.pdb", OLD_DATABASE);
  std::string old_database = in_quotes(path("c/T0/quiz.pdb"));
  if (!shell("chattr +i " + old_database + " 2>/dev/null"))
    GTEST_SKIP() << "chattr +i does not work here: skipped";
  int number = add_run(folder, "quiz.txt");
  bool ended = start_dosbox(30);
  shell("chattr -i " + old_database);
  ASSERT_TRUE(ended);
  EXPECT_EQ(output(number), dos_lines(START + "Could not open output file\n"));
  EXPECT_EQ(file_in(folder, "quiz.pdb"), OLD_DATABASE);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// A folder is no question file, and a folder at the database's name is
// not replaced.
TEST_F(UnderDosBox, Folders) {
  std::string folder = case_folder("T0");
  ASSERT_EQ(mkdir(path("c/T0/QUIZ.PDB").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("c/T0/FOLDER.TXT").c_str(), 0755), 0);
  write_file("c/T0/quiz.txt", "N\nq\na");
  int database_folder = add_run(folder, "quiz.txt");
  int question_folder = add_run(folder, "folder.txt");
  ASSERT_TRUE(start_dosbox(30));
  EXPECT_EQ(output(database_folder), dos_lines(START + "Could not open output file\n"));
  EXPECT_EQ(output(question_folder), dos_lines(START + "Could not open input file\n"));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"folder.txt", "quiz.pdb", "quiz.txt"}));
  EXPECT_EQ(listing("c/T0/QUIZ.PDB"), std::vector<std::string>{});
}

// With standard output on the screen, where the display rule applies and
// asks the environment for the locale (LANG set, and not set), the same
// database; the screen itself is not seen here.
TEST_F(UnderDosBox, OutputOnTheScreen) {
  std::vector<std::string> folders;
  for (const char* locale : {"", "en_US.UTF-8", "de_DE.CP850"}) {
    folders.push_back(case_folder("T" + std::to_string(folders.size())));
    write_file("c/" + folders.back() + "/quiz.txt", "N\x1B[2J\nq\na");
    add_line(std::string("set LANG=") + locale);
    add_line("cd \\" + folders.back());
    add_line("C:\\QUIBMAKE.COM quiz.txt <NUL");
  }
  ASSERT_TRUE(start_dosbox(30));
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(file_in(folder, "quiz.pdb"), database("N\x1B[2J\n", {"q", "a"}));
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
  }
}

// With less free memory than the program, its data and its stack take
// (LOADFIX holds all but about 30 KB), the program refuses to start, and
// touches no file.
TEST_F(UnderDosBox, NotEnoughMemory) {
  std::string folder = case_folder("T0");
  write_file("c/T0/quiz.txt", "N\nq\na");
  write_file("c/T0/quiz.pdb", OLD_DATABASE);
  add_line("loadfix -600");
  int refused = add_run(folder, "quiz.txt");
  add_line("loadfix -f");
  ASSERT_TRUE(start_dosbox(30));
  EXPECT_EQ(output(refused), "Not enough memory\r\n");
  EXPECT_EQ(file_in(folder, "quiz.pdb"), OLD_DATABASE);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// Ctrl-C at any moment of a run over an old database: BREAKCHK.COM meets
// it on entering its Nth call of DOS, for every N until a run goes through
// whole. Each time the database's name holds a whole database, the old
// one or the new one, and no temporary or aside file is left.
TEST_F(UnderDosBox, CtrlCAtEveryStepLeavesAWholeDatabase) {
  ASSERT_TRUE(shell("cp " + in_quotes(QUIBMAKE_DOS_BREAK_PROGRAM) + " " +
                    in_quotes(path("c/BREAKCHK.COM"))));
  constexpr int MOST_CALLS = 80;
  for (int calls = 1; calls <= MOST_CALLS; ++calls) {
    std::string folder = case_folder("T" + std::to_string(calls));
    write_file("c/" + folder + "/quiz.txt", "N\nq\na");
    write_file("c/" + folder + "/quiz.pdb", OLD_DATABASE);
    add_run(folder, std::to_string(calls) + " quiz.txt", "NUL", "C:\\BREAKCHK.COM");
  }
  ASSERT_TRUE(start_dosbox(60));
  const std::string new_database = database("N\n", {"q", "a"});
  int old_kept = 0;
  int first_whole_run = 0;
  for (int calls = 1; calls <= MOST_CALLS; ++calls) {
    std::string folder = "T" + std::to_string(calls);
    SCOPED_TRACE("Ctrl-C on entering DOS call " + std::to_string(calls));
    std::optional<std::string> kept = file_in(folder, "quiz.pdb");
    EXPECT_TRUE(kept == OLD_DATABASE || kept == new_database);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    if (kept == OLD_DATABASE) ++old_kept;
    if (kept == new_database && first_whole_run == 0) first_whole_run = calls;
  }
  std::printf("Ctrl-C on entering calls 1 to %d: the old database kept %d times, the new one "
              "whole from call %d on\n", MOST_CALLS, old_kept, first_whole_run);
  // Ctrl-C came before the database was written, and past its end.
  EXPECT_GT(old_kept, 10);
  EXPECT_GT(first_whole_run, 0);
  EXPECT_EQ(output(MOST_CALLS - 1),
            dos_lines(START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"));
}

// A call of DOS as CALLLOG.COM logs it: the registers as the call was
// made, then AX and the carry flag as DOS gave them back.
struct DosCall {
  unsigned ax, bx, cx, dx, si, di;
  unsigned result;
  bool failed;
  unsigned function() const { return ax >> 8; }
};

std::vector<DosCall> dos_calls(const std::string& log) {
  std::vector<DosCall> calls;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    DosCall call{};
    char arrow = 0;
    int failed = 0;
    std::istringstream fields(line);
    fields >> std::hex >> call.ax >> call.bx >> call.cx >> call.dx >> call.si >> call.di >> arrow >>
        call.result >> failed;
    EXPECT_TRUE(fields && arrow == '>') << line;
    call.failed = failed != 0;
    calls.push_back(call);
  }
  return calls;
}

// What the program asks of DOS over an old database, with standard input
// redirected: the new database is flushed (68h) before it is closed and
// renamed into place, and the wait reads one byte.
TEST_F(UnderDosBox, WhatTheProgramAsksOfDos) {
  ASSERT_TRUE(shell("cp " + in_quotes(QUIBMAKE_DOS_LOG_PROGRAM) + " " +
                    in_quotes(path("c/CALLLOG.COM"))));
  std::string folder = case_folder("T0");
  write_file("c/T0/quiz.txt", "N\nq\na");
  write_file("c/T0/quiz.pdb", OLD_DATABASE);
  write_file("c/T0/KEYS.TXT", "yes\r\n");
  int number = add_run(folder, "C:\\OUT\\CALLS.LOG quiz.txt", "KEYS.TXT", "C:\\CALLLOG.COM");
  ASSERT_TRUE(start_dosbox(30));
  EXPECT_EQ(output(number), dos_lines(START + "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n"));
  EXPECT_EQ(file_in(folder, "quiz.pdb"), database("N\n", {"q", "a"}));
  std::vector<DosCall> calls = dos_calls(read_file("c/OUT/CALLS.LOG").value_or(""));

  auto first = [&](std::size_t from, auto holds) {
    std::size_t k = from;
    while (k < calls.size() && !holds(calls[k])) ++k;
    return k;
  };
  std::size_t created = first(0, [](const DosCall& c) { return c.function() == 0x5B && !c.failed; });
  ASSERT_LT(created, calls.size()) << "no temporary file made with 5Bh";
  unsigned handle = calls[created].result;
  std::size_t flushed =
      first(created, [&](const DosCall& c) { return c.function() == 0x68 && c.bx == handle; });
  std::size_t closed =
      first(created, [&](const DosCall& c) { return c.function() == 0x3E && c.bx == handle; });
  std::size_t renamed = first(created, [](const DosCall& c) { return c.function() == 0x56; });
  std::size_t written_after = first(
      flushed, [&](const DosCall& c) { return c.function() == 0x40 && c.bx == handle; });
  EXPECT_LT(flushed, closed) << "the new database is flushed before it is closed";
  EXPECT_LT(closed, renamed) << "and closed before any rename";
  EXPECT_LT(renamed, calls.size());
  EXPECT_GE(written_after, closed) << "nothing is written to it after its flush";

  std::size_t wait = calls.size();
  for (std::size_t k = 0; k < calls.size(); ++k)
    if (calls[k].function() == 0x3F && calls[k].bx == 0) wait = k;
  ASSERT_LT(wait, calls.size()) << "no read of standard input";
  EXPECT_EQ(calls[wait].cx, 1u) << "the wait reads one byte of redirected input";
}

// The largest file that is accepted converts to the same bytes, over an
// old database.
TEST_F(UnderDosBox, LargestFile) {
  std::string folder = case_folder("T0");
  write_file("c/T0/largest.txt", largest_question_file());
  write_file("c/T0/largest.pdb", OLD_DATABASE);
  int number = add_run(folder, "largest.txt");
  ASSERT_TRUE(start_dosbox(30));
  EXPECT_EQ(output(number), dos_lines(START + "largest.txt largest.pdb Largest\n" +
                                      numbered_lines(3000) + "Questions converted: 1500\n"));
  std::optional<std::string> written = file_in(folder, "largest.pdb");
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), 675080u);
  EXPECT_EQ(*written, database("Largest\n", std::vector<std::string>(3000, repeat('x', 200))));
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"largest.pdb", "largest.txt"}));
}

// The stack that the largest file takes stays within what the build sets
// aside for it above the program's data (QUIBMAKE_DOS_STACK_RESERVE); the
// linker refuses a program that does not fit with that much.
TEST_F(UnderDosBox, DeepestStack) {
  ASSERT_TRUE(shell("cp " + in_quotes(QUIBMAKE_DOS_STACK_PROGRAM) + " " +
                    in_quotes(path("c/STACKCHK.COM"))));
  std::string folder = case_folder("T0");
  write_file("c/T0/largest.txt", largest_question_file());
  int number = add_run(folder, "largest.txt", "NUL", "C:\\STACKCHK.COM");
  ASSERT_TRUE(start_dosbox(30));
  std::string text = output(number);
  std::size_t at = text.rfind("Deepest stack: ");
  ASSERT_NE(at, std::string::npos) << text.substr(text.size() > 200 ? text.size() - 200 : 0);
  int depth = std::stoi(text.substr(at + 15));
  std::printf("deepest stack on the largest file: %d bytes, of %d set aside\n", depth,
              QUIBMAKE_DOS_STACK_RESERVE);
  EXPECT_GT(depth, 0);
  EXPECT_LE(depth, QUIBMAKE_DOS_STACK_RESERVE);
  EXPECT_EQ(text.substr(0, at), dos_lines(START + "largest.txt largest.pdb Largest\n" +
                                          numbered_lines(3000) + "Questions converted: 1500\n"));
}

// Devices are refused at once, under any extension: a read of CON would
// wait for the keyboard. Each in a DOSBox start of its own, so that a hang
// fails one case.
class DosDevice : public UnderDosBox, public ::testing::WithParamInterface<const char*> {};

TEST_P(DosDevice, RefusedAtOnce) {
  std::string folder = case_folder("T0");
  write_file("c/T0/keep.txt", "N\nq\na");
  int number = add_run(folder, GetParam());
  ASSERT_TRUE(start_dosbox(10)) << "DOSBox did not end: the program waits on the device";
  EXPECT_EQ(output(number), dos_lines(START + "Could not open input file\n"));
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"keep.txt"});
}

INSTANTIATE_TEST_SUITE_P(Names, DosDevice,
                         ::testing::Values("CON", "NUL", "AUX", "PRN", "COM1", "COM2", "COM3",
                                           "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$", "con.txt",
                                           "nul.pdb", "aux.quiz", "lpt1.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// A FAT floppy image, made with mtools, on which the read-only attribute is
// real and the disk can be full.
class DosFloppy : public UnderDosBox {
 public:
  void SetUp() override {
    UnderDosBox::SetUp();
    if (IsSkipped()) return;
    if (!have("mformat") || !have("mcopy")) GTEST_SKIP() << "mtools not found: skipped";
    image_ = path("floppy.img");
  }

  bool mtools(const std::string& arguments, std::string* output = nullptr) {
    return shell("MTOOLS_SKIP_CHECK=1 " + arguments, output);
  }
  bool format(const char* size) {
    return mtools("mformat -C -f " + std::string(size) + " -i " + in_quotes(image_) + " ::");
  }
  bool put(const std::string& name, const std::string& content) {
    write_file("put.tmp", content);
    bool done = mtools("mcopy -o -i " + in_quotes(image_) + " " + in_quotes(path("put.tmp")) + " ::" + name);
    std::remove(path("put.tmp").c_str());
    return done;
  }
  std::optional<std::string> get(const std::string& name) {
    std::string content;
    if (!mtools("mtype -i " + in_quotes(image_) + " ::" + name, &content)) return std::nullopt;
    return content;
  }
  std::vector<std::string> names() {
    std::string text;
    mtools("mdir -a -b -i " + in_quotes(image_) + " ::", &text);
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::size_t slash = line.rfind('/');
      if (!line.empty()) found.push_back(lower(line.substr(slash == std::string::npos ? 0 : slash + 1)));
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  bool start_on_floppy(int seconds) {
    return start_dosbox(seconds, "imgmount a " + image_ + " -t floppy\n");
  }

  std::string image_;
};

// The read-only attribute refuses the old database, though DOS would open
// it for writing; its bytes stay.
TEST_F(DosFloppy, ReadOnlyOldDatabase) {
  ASSERT_TRUE(format("1440"));
  ASSERT_TRUE(put("QUIZ.TXT", "N\nq\na"));
  ASSERT_TRUE(put("QUIZ.PDB", OLD_DATABASE));
  ASSERT_TRUE(mtools("mattrib -i " + in_quotes(image_) + " +r ::QUIZ.PDB"));
  int number = add_run("A:\\", "quiz.txt");
  ASSERT_TRUE(start_on_floppy(20));
  EXPECT_EQ(output(number), dos_lines(START + "Could not open output file\n"));
  EXPECT_EQ(get("QUIZ.PDB"), OLD_DATABASE);
  EXPECT_EQ(names(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
}

// A database that does not fit the disk: the old one stays whole, and no
// temporary file is left. One that fits replaces it.
TEST_F(DosFloppy, FullDisk) {
  ASSERT_TRUE(format("360"));
  std::string questions = "N\n";
  for (int k = 0; k < 400; ++k) questions += repeat('q', 200) + "\n";
  ASSERT_TRUE(put("QUIZ.TXT", questions));
  ASSERT_TRUE(put("SMALL.TXT", "N\nq\na"));
  ASSERT_TRUE(put("QUIZ.PDB", OLD_DATABASE));
  ASSERT_TRUE(put("SMALL.PDB", OLD_DATABASE));
  // What is left after these is less than the database's 90 KB.
  ASSERT_TRUE(put("FILL.BIN", std::string(200 * 1024, 'f')));
  int full = add_run("A:\\", "quiz.txt");
  int fits = add_run("A:\\", "small.txt");
  ASSERT_TRUE(start_on_floppy(30));
  EXPECT_EQ(output(full), dos_lines(START + "quiz.txt quiz.pdb N\n" + numbered_lines(400) +
                                    "Questions converted: 200\nCould not write output file\n"));
  EXPECT_EQ(get("QUIZ.PDB"), OLD_DATABASE);
  EXPECT_EQ(output(fits),
            dos_lines(START + "small.txt small.pdb N\n0\n1\nQuestions converted: 1\n"));
  EXPECT_EQ(get("SMALL.PDB"), database("N\n", {"q", "a"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"fill.bin", "quiz.pdb", "quiz.txt", "small.pdb",
                                               "small.txt"}));
}

// A hidden or system database stays hidden or system once replaced, as on
// Windows; a plain one stays plain.
TEST_F(DosFloppy, HiddenAndSystemOldDatabaseKeepTheirAttributes) {
  ASSERT_TRUE(format("1440"));
  ASSERT_TRUE(put("HIDDEN.TXT", "N\nq\na"));
  ASSERT_TRUE(put("HIDDEN.PDB", OLD_DATABASE));
  ASSERT_TRUE(put("PLAIN.TXT", "N\nq\na"));
  ASSERT_TRUE(put("PLAIN.PDB", OLD_DATABASE));
  ASSERT_TRUE(mtools("mattrib -i " + in_quotes(image_) + " +h +s ::HIDDEN.PDB"));
  int hidden = add_run("A:\\", "hidden.txt");
  int plain = add_run("A:\\", "plain.txt");
  ASSERT_TRUE(start_on_floppy(20));
  EXPECT_EQ(output(hidden),
            dos_lines(START + "hidden.txt hidden.pdb N\n0\n1\nQuestions converted: 1\n"));
  EXPECT_EQ(output(plain),
            dos_lines(START + "plain.txt plain.pdb N\n0\n1\nQuestions converted: 1\n"));
  EXPECT_EQ(get("HIDDEN.PDB"), database("N\n", {"q", "a"}));
  EXPECT_EQ(get("PLAIN.PDB"), database("N\n", {"q", "a"}));
  std::string shown;
  ASSERT_TRUE(mtools("mattrib -i " + in_quotes(image_) + " ::HIDDEN.PDB ::PLAIN.PDB", &shown));
  std::istringstream lines(shown);
  std::string hidden_line;
  std::string plain_line;
  std::getline(lines, hidden_line);
  std::getline(lines, plain_line);
  // mattrib shows the flags before the name: "A  SH  ::/HIDDEN.PDB".
  std::string hidden_flags = hidden_line.substr(0, hidden_line.find("::"));
  std::string plain_flags = plain_line.substr(0, plain_line.find("::"));
  EXPECT_NE(hidden_flags.find('H'), std::string::npos) << shown;
  EXPECT_NE(hidden_flags.find('S'), std::string::npos) << shown;
  EXPECT_EQ(plain_flags.find('H'), std::string::npos) << shown;
  EXPECT_EQ(plain_flags.find('S'), std::string::npos) << shown;
  EXPECT_EQ(names(), (std::vector<std::string>{"hidden.pdb", "hidden.txt", "plain.pdb",
                                               "plain.txt"}));
}

// A hidden old database on a full disk: it stays, hidden, and no hidden
// temporary file is left beside it.
TEST_F(DosFloppy, HiddenOldDatabaseOnAFullDisk) {
  ASSERT_TRUE(format("360"));
  std::string questions = "N\n";
  for (int k = 0; k < 400; ++k) questions += repeat('q', 200) + "\n";
  ASSERT_TRUE(put("QUIZ.TXT", questions));
  ASSERT_TRUE(put("QUIZ.PDB", OLD_DATABASE));
  ASSERT_TRUE(mtools("mattrib -i " + in_quotes(image_) + " +h ::QUIZ.PDB"));
  ASSERT_TRUE(put("FILL.BIN", std::string(200 * 1024, 'f')));
  int full = add_run("A:\\", "quiz.txt");
  ASSERT_TRUE(start_on_floppy(30));
  EXPECT_EQ(output(full), dos_lines(START + "quiz.txt quiz.pdb N\n" + numbered_lines(400) +
                                    "Questions converted: 200\nCould not write output file\n"));
  EXPECT_EQ(get("QUIZ.PDB"), OLD_DATABASE);
  std::string shown;
  ASSERT_TRUE(mtools("mattrib -i " + in_quotes(image_) + " ::QUIZ.PDB", &shown));
  EXPECT_NE(shown.substr(0, shown.find("::")).find('H'), std::string::npos) << shown;
  EXPECT_EQ(names(), (std::vector<std::string>{"fill.bin", "quiz.pdb", "quiz.txt"}));
}

// The steps that README.TXT gives for each set of files that a power cut
// can leave beside QUIZ.TXT, as the lines of one batch file.
const std::map<std::vector<std::string>, std::vector<std::string>> AFTER_A_POWER_CUT = {
    {{"quiz.$00", "quiz.pdb"},
     {"COPY QUIZ.PDB QUIZ.NEW", "DEL QUIZ.$00", "DEL QUIZ.PDB", "REN QUIZ.NEW QUIZ.PDB"}},
    {{"quiz.$00", "quiz.pdb", "quiz.~00"},
     {"COPY QUIZ.$00 QUIZ.NEW", "DEL QUIZ.PDB", "DEL QUIZ.$00", "DEL QUIZ.~00",
      "REN QUIZ.NEW QUIZ.PDB"}},
    {{"quiz.$00", "quiz.~00"},
     {"COPY QUIZ.$00 QUIZ.NEW", "DEL QUIZ.$00", "DEL QUIZ.~00", "REN QUIZ.NEW QUIZ.PDB"}},
    {{"quiz.pdb", "quiz.~00"},
     {"COPY QUIZ.PDB QUIZ.NEW", "DEL QUIZ.~00", "DEL QUIZ.PDB", "REN QUIZ.NEW QUIZ.PDB"}},
    {{"quiz.$00"}, {"DEL QUIZ.$00"}},
    {{"quiz.~00"}, {"REN QUIZ.~00 QUIZ.PDB"}},
    {{"quiz.pdb"}, {}},
    {{}, {}},
};

// README.TXT says each of those steps, as DOS takes them, in that order.
TEST(DosReadme, GivesTheStepsAfterAPowerCut) {
  std::ifstream file(QUIBMAKE_DOS_README, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  for (const auto& set : AFTER_A_POWER_CUT) {
    if (set.second.size() < 2) continue;
    std::string steps;
    for (const std::string& step : set.second) steps += "    " + step + "\n";
    EXPECT_NE(readme.find(steps), std::string::npos) << steps;
  }
  for (const char* alone : {"DEL QUIZ.$00", "REN QUIZ.~00 QUIZ.PDB"})
    EXPECT_NE(readme.find(alone), std::string::npos) << alone;
}

// A power cut at every write of a replacement on a FAT floppy: DOSBox is
// killed before its Nth write to the image, for every N until a run writes
// it all. DOSBox renames in two writes, and a cut between them leaves two
// names on one chain of clusters, where README.TXT once said to delete one
// of them, which freed the database the other name held. Its steps, taken
// in DOSBox as they stand, end each time with one whole database, the old
// one or the new one (or, where there was none, none or the new one), and
// with no clusters shared.
class DosPowerCut : public DosFloppy,
                    public ::testing::WithParamInterface<bool> {
 public:
  void SetUp() override {
    DosFloppy::SetUp();
    if (IsSkipped()) return;
    if (!have("strace")) GTEST_SKIP() << "strace not found: skipped";
    if (!have("fsck.fat")) GTEST_SKIP() << "fsck.fat not found: skipped";
  }
};

TEST_P(DosPowerCut, ReadmeStepsKeepOneWholeDatabase) {
  const bool old_database = GetParam();
  const std::string converted = database("N\n", {"q", "a"});
  bool written_whole = false;
  for (int cut = 1; cut < 100 && !written_whole; ++cut) {
    SCOPED_TRACE("cut before write " + std::to_string(cut));
    ASSERT_TRUE(format("1440"));
    ASSERT_TRUE(put("QUIZ.TXT", "N\nq\na"));
    if (old_database) {
      ASSERT_TRUE(put("QUIZ.PDB", OLD_DATABASE));
    }
    clear_batch();
    add_run("A:\\", "quiz.txt");
    written_whole = start_dosbox(
        20, "imgmount a " + image_ + " -t floppy\n",
        "strace -f -o /dev/null -P " + in_quotes(image_) +
            " -e trace=write,pwrite64 -e inject=write,pwrite64:signal=SIGKILL:when=" +
            std::to_string(cut));

    std::vector<std::string> left;
    for (const std::string& name : names())
      if (name != "quiz.txt") left.push_back(name);
    auto steps = AFTER_A_POWER_CUT.find(left);
    ASSERT_NE(steps, AFTER_A_POWER_CUT.end()) << "no steps for what is left: " << left.size();
    if (!steps->second.empty()) {
      clear_batch();
      add_line("a:");
      for (const std::string& step : steps->second) add_line(step);
      ASSERT_TRUE(start_on_floppy(20));
    }
    std::optional<std::string> kept = get("QUIZ.PDB");
    if (kept || old_database) {
      ASSERT_TRUE(kept.has_value());
      EXPECT_TRUE(*kept == converted || (old_database && *kept == OLD_DATABASE)) << *kept;
      EXPECT_EQ(names(), (std::vector<std::string>{"quiz.pdb", "quiz.txt"}));
    } else {
      EXPECT_EQ(names(), std::vector<std::string>{"quiz.txt"});
    }
    std::string checked;
    shell("fsck.fat -n " + in_quotes(image_) + " 2>&1", &checked);
    EXPECT_EQ(checked.find("share clusters"), std::string::npos) << checked;
  }
  EXPECT_TRUE(written_whole) << "DOSBox never ended by itself";
  EXPECT_EQ(get("QUIZ.PDB"), converted);
}

INSTANTIATE_TEST_SUITE_P(OldDatabase, DosPowerCut, ::testing::Bool());

}  // namespace
