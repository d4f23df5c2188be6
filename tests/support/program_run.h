#ifndef QUIBMAKE_TESTS_SUPPORT_PROGRAM_RUN_H
#define QUIBMAKE_TESTS_SUPPORT_PROGRAM_RUN_H

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// Runs the built programs as a user would, each test in a fresh folder of
// its own. A test executable built with QUIBMAKE_UNDER_WINE runs the
// Windows programs under Wine, in the prefix that QUIBMAKE_WINE_PREFIX
// names unless WINEPREFIX is set; program_run.cc is built with the same
// definitions as the test beside it.

#ifdef QUIBMAKE_UNDER_WINE
constexpr bool UNDER_WINE = true;
#else
constexpr bool UNDER_WINE = false;
#endif

// Under Wine: the Wine prefix that the programs run in. Empty elsewhere.
std::string wine_prefix();

// A program under test.
struct Program {
  const char* path;
  // Its standard output is console text, whose line ends the Windows
  // program writes as CR LF; else it is bytes that come back as they stand.
  bool console_output;
};

struct Started {
  pid_t child = -1;
  int output = -1;
  int errors = -1;  // -1: standard error is the test's own
  bool console_output = false;
};

struct Finished {
  std::string output;
  std::string errors;
  int status = -1;  // -1 where a signal ended it
  int signal = 0;   // the signal that ended it, 0 where it exited
};

// The Windows console, and the Windows C library on standard error, end
// every line with CR LF: the text with a line feed alone in their place.
std::string without_console_line_ends(const std::string& text);

// The help and the version as quibdump and quibcards write them to
// standard output: lines end in CR LF on Windows, as a console program's
// texts do there.
std::string program_text(const std::string& text);

// Wine gives a program whose standard output is a terminal a console, and
// draws on the terminal what the program writes there, with escape
// sequences of its own: the cursor hidden and shown around each write, a
// blank drawn as "cursor forward", the rest of a line cleared. What the
// screen shows, with those undone and the line ends plain. Any other
// escape sequence stays, so that one that came from a question file shows.
std::string screen_text(const std::string& drawn);

// In a child process: becomes `program` with `arguments`, under Wine where
// the tests run the Windows programs. It keeps the environment it was
// given. QUIBMAKE_WRAPPER, when set, names a command and its options that
// run the program, such as valgrind; QUIBMAKE_WINEDEBUG, Wine's debug
// channels (none unless set).
[[noreturn]] void exec_program(const char* program, const std::vector<std::string>& arguments);

// Reads what a started program writes to its pipes until they close, and
// waits for it to end. Under Wine, the line ends of standard error, and of
// standard output where it is console text, come back as line feeds.
Finished finish_program(const Started& started);

// A new terminal in raw mode, so that it hands on every byte as it is
// written: `terminal` is the side the test reads and types on, `screen`
// the side a program is given. False where none could be made.
bool open_raw_terminal(int& terminal, int& screen);

// A program started as Windows starts one for a file dropped on it in
// Explorer, or for a double-click: its standard input, output and error are
// a terminal of its own, which Wine makes a console of its own, shared with
// no cmd. What the program draws comes out of `terminal`, and what is
// written there is typed on its keyboard ("\r" is Enter).
struct OnItsOwnConsole {
  pid_t child = -1;
  int terminal = -1;
};
OnItsOwnConsole start_on_its_own_console(const std::string& folder, const char* program,
                                         const std::vector<std::string>& arguments);

// Reads what the program draws on `terminal` until the screen shows `last`
// at its end, or for 20 seconds, and gives back the screen's text.
std::string read_screen_until(int terminal, const std::string& last);

// How a program on a console of its own ended: what the screen showed up
// to `shown`, whether the program was still there, waiting, once it
// showed it, and its exit status after Enter.
struct ConsoleRun {
  std::string screen;
  bool waited = false;
  int status = -1;
};
ConsoleRun finish_on_its_own_console(const OnItsOwnConsole& started, const std::string& shown);

// The path as Windows names it under Wine: on drive Z:, with backslashes.
std::string windows_path(const std::string& path);
// For `in_child`: the program runs under strace with `options`. A
// sanitizer's leak check cannot run under ptrace, and is left out.
std::function<void()> under_strace(const std::string& options);

// For `in_child`: the program runs under strace, which makes the system
// call `call` fail with `error` (ENOSPC, EIO), at every call, or only at the
// calls that `when` names as strace takes it ("2", "3+").
std::function<void()> failing_call(const std::string& call, const std::string& error,
                                   const std::string& when = "");

// For `in_child`: a file size limit of `bytes` makes a write fail, and
// strace makes removing the temporary file that it leaves fail too.
std::function<void()> write_and_removal_failing(long bytes);

// The one temporary file (".quibmake-" and six characters) among `names`,
// or "" where there is not exactly one.
std::string temporary_file_among(const std::vector<std::string>& names);

// Why a test that injects faults with strace cannot run here, or "".
std::string strace_missing();

// A fresh folder for each test, removed after it; the programs run in it.
class ProgramFolder : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  void write_file(const std::string& name, const std::string& content);
  std::optional<std::string> read_file(const std::string& name) const;
  // The names in the folder, or in the folder `folder` inside it, "." and
  // ".." aside, in order.
  std::vector<std::string> listing(const std::string& folder = "") const;
  bool exists(const std::string& name) const;

  // Starts `program` in the folder with `arguments` and leaves it running:
  // standard input holds `input` and is then at its end, standard output
  // goes to a pipe, and so does standard error where `collect_errors`
  // (else it stays the test's own). `in_child` runs in the child just
  // before the program starts.
  Started start_program(const Program& program, const std::vector<std::string>& arguments,
                        const std::string& input, bool collect_errors,
                        const std::function<void()>& in_child);

  std::string folder_;

 protected:
  // `pattern`: the folder's path for mkdtemp, ending in XXXXXX.
  explicit ProgramFolder(std::string pattern) : pattern_(std::move(pattern)) {}

 private:
  std::string pattern_;
};

#endif
