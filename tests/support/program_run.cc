#include "program_run.h"

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string without_console_line_ends(const std::string& text) {
  std::string lines;
  for (std::size_t k = 0; k < text.size(); ++k)
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) lines += text[k];
  return lines;
}

std::string program_text(const std::string& text) {
  if (!UNDER_WINE) return text;
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
}

std::string wine_prefix() {
  if (!UNDER_WINE) return "";
  if (const char* prefix = std::getenv("WINEPREFIX")) return prefix;
#ifdef QUIBMAKE_WINE_PREFIX
  return QUIBMAKE_WINE_PREFIX;
#else
  return std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.wine";
#endif
}

void exec_program(const char* program, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{program};
  if (const char* wrapper = std::getenv("QUIBMAKE_WRAPPER")) {
    std::istringstream words(wrapper);
    std::vector<std::string> before;
    for (std::string word; words >> word;) before.push_back(word);
    command.insert(command.begin(), before.begin(), before.end());
  }
  if (UNDER_WINE) {
    command.insert(command.begin(), "wine");
    const std::string prefix = wine_prefix();
    setenv("WINEPREFIX", prefix.c_str(), 1);
    // Where prepare_wine_prefix.sh started the Wine server.
    setenv("TMPDIR", (prefix + "/tmp").c_str(), 1);
    // Wine's own messages would mix with the program's standard error; a
    // test that watches some of them names them in QUIBMAKE_WINEDEBUG.
    const char* channels = std::getenv("QUIBMAKE_WINEDEBUG");
    setenv("WINEDEBUG", channels != nullptr ? channels : "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    // Wine reads the arguments in the locale's character set, and LC_ALL
    // wins over any other locale setting.
    setenv("LC_ALL", "C.UTF-8", 1);
  }
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

Finished finish_program(const Started& started) {
  Finished result;
  struct pollfd ends[2] = {{started.output, POLLIN, 0}, {started.errors, POLLIN, 0}};
  std::string* texts[2] = {&result.output, &result.errors};
  int open_ends = (started.output >= 0) + (started.errors >= 0);
  while (open_ends > 0 && poll(ends, 2, -1) > 0) {
    for (int k = 0; k < 2; ++k) {
      if (ends[k].fd < 0 || ends[k].revents == 0) continue;
      char chunk[65536];
      ssize_t got = read(ends[k].fd, chunk, sizeof chunk);
      if (got > 0) {
        texts[k]->append(chunk, static_cast<std::size_t>(got));
      } else {
        close(ends[k].fd);
        ends[k].fd = -1;
        --open_ends;
      }
    }
  }
  int status = 0;
  waitpid(started.child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  if (UNDER_WINE) {
    result.errors = without_console_line_ends(result.errors);
    if (started.console_output) result.output = without_console_line_ends(result.output);
  }
  return result;
}

std::string screen_text(const std::string& drawn) {
  std::string shown;
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    if (drawn[k] == '\r') continue;
    if (drawn.compare(k, 2, "\x1B[") != 0) {
      shown += drawn[k];
      continue;
    }
    std::size_t end = drawn.find_first_not_of("0123456789;?", k + 2);
    if (end == std::string::npos) break;
    std::string parameters = drawn.substr(k + 2, end - k - 2);
    char command = drawn[end];
    if (command == 'C')
      shown.append(parameters.empty() ? 1 : std::stoul(parameters), ' ');
    else if (!(command == 'K' && parameters.empty()) &&
             !(parameters == "?25" && (command == 'l' || command == 'h')))
      shown += drawn.substr(k, end + 1 - k);
    k = end;
  }
  return shown;
}

bool open_raw_terminal(int& terminal, int& screen) {
  if (openpty(&terminal, &screen, nullptr, nullptr, nullptr) != 0) return false;
  struct termios mode;
  tcgetattr(screen, &mode);
  cfmakeraw(&mode);
  tcsetattr(screen, TCSANOW, &mode);
  return true;
}

OnItsOwnConsole start_on_its_own_console(const std::string& folder, const char* program,
                                         const std::vector<std::string>& arguments) {
  OnItsOwnConsole started;
  int screen;
  if (!open_raw_terminal(started.terminal, screen)) return started;
  started.child = fork();
  if (started.child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    for (int stream = 0; stream < 3; ++stream) dup2(screen, stream);
    close(screen);
    close(started.terminal);
    exec_program(program, arguments);
  }
  close(screen);
  return started;
}

std::string read_screen_until(int terminal, const std::string& last) {
  std::string drawn;
  struct pollfd ready{terminal, POLLIN, 0};
  while (poll(&ready, 1, 20000) > 0) {
    char chunk[4096];
    ssize_t got = read(terminal, chunk, sizeof chunk);
    if (got <= 0) break;
    drawn.append(chunk, static_cast<std::size_t>(got));
    std::string shown = screen_text(drawn);
    if (shown.size() >= last.size() &&
        shown.compare(shown.size() - last.size(), last.size(), last) == 0)
      break;
  }
  return screen_text(drawn);
}

ConsoleRun finish_on_its_own_console(const OnItsOwnConsole& started, const std::string& shown) {
  ConsoleRun run;
  if (started.child < 0) return run;
  run.screen = read_screen_until(started.terminal, shown);
  usleep(300000);
  run.waited = waitpid(started.child, nullptr, WNOHANG) == 0;
  // Enter, also where the program should not wait for it.
  if (::write(started.terminal, "\r", 1) != 1) run.waited = false;
  int status = 0;
  waitpid(started.child, &status, 0);
  close(started.terminal);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string windows_path(const std::string& path) {
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

std::function<void()> under_strace(const std::string& options) {
  return [=] {
    setenv("QUIBMAKE_WRAPPER", ("strace " + options).c_str(), 1);
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
  };
}

std::function<void()> failing_call(const std::string& call, const std::string& error,
                                   const std::string& when) {
  return under_strace("-o /dev/null -e trace=" + call + " -e inject=" + call + ":error=" + error +
                      (when.empty() ? "" : ":when=" + when));
}

std::function<void()> write_and_removal_failing(long bytes) {
  std::function<void()> removal_fails = failing_call("unlinkat", "EPERM");
  return [=] {
    struct rlimit limit {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    removal_fails();
  };
}

std::string temporary_file_among(const std::vector<std::string>& names) {
  std::string found;
  for (const std::string& name : names) {
    if (name.compare(0, 10, ".quibmake-") != 0 || name.size() != 16) continue;
    if (!found.empty()) return "";
    found = name;
  }
  return found;
}

std::string strace_missing() {
  if (UNDER_WINE) return "strace fails Linux calls, not Windows ones";
  if (std::system("command -v strace >/dev/null 2>&1") != 0) return "strace not found";
  if (std::getenv("QUIBMAKE_WRAPPER") != nullptr) return "not under a wrapper";
  return "";
}

void ProgramFolder::SetUp() {
  if (UNDER_WINE && std::system("command -v wine >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Wine not found: Windows tests skipped";
  std::string pattern = pattern_;
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void ProgramFolder::TearDown() {
  if (folder_.empty()) return;
  std::string command = "rm -rf '" + folder_ + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

void ProgramFolder::write_file(const std::string& name, const std::string& content) {
  std::ofstream out(path(name), std::ios::binary);
  out << content;
  ASSERT_TRUE(out.good()) << name;
}

std::optional<std::string> ProgramFolder::read_file(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> ProgramFolder::listing(const std::string& folder) const {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.empty() ? folder_.c_str() : path(folder).c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool ProgramFolder::exists(const std::string& name) const {
  struct stat status;
  return lstat(path(name).c_str(), &status) == 0;
}

Started ProgramFolder::start_program(const Program& program,
                                     const std::vector<std::string>& arguments,
                                     const std::string& input, bool collect_errors,
                                     const std::function<void()>& in_child) {
  int in[2];
  int out[2];
  int err[2] = {-1, -1};
  if (pipe(in) != 0 || pipe(out) != 0 || (collect_errors && pipe(err) != 0)) return {};
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder_.c_str()) != 0) _exit(127);
    dup2(in[0], 0);
    dup2(out[1], 1);
    if (collect_errors) dup2(err[1], 2);
    for (int end : {in[0], in[1], out[0], out[1], err[0], err[1]})
      if (end >= 0) close(end);
    if (in_child) in_child();
    exec_program(program.path, arguments);
  }
  close(in[0]);
  close(out[1]);
  if (collect_errors) close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  if (!input.empty()) {
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  }
  close(in[1]);
  return {child, out[0], err[0], program.console_output};
}
