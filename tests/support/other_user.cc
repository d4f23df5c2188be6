#include "other_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

std::string acl_of(const std::string& path) {
  std::string command = "getfacl -c '" + path + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  char chunk[512];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, got);
  return pclose(pipe) == 0 ? text : std::string();
}

bool give_default_acl(const std::string& path) {
  std::string command =
      "setfacl -d -m u::rw,g::r,o::-,u:nobody:rw,m::rw '" + path + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 &&
         acl_of(path).find("default:user:nobody:rw-") != std::string::npos;
}

void become(uid_t user, gid_t group, const std::vector<gid_t>& groups) {
  if (setgroups(groups.size(), groups.data()) != 0 || setgid(group) != 0 || setuid(user) != 0)
    _exit(126);
  // A wrapper such as valgrind keeps files of its own in TMPDIR, which may
  // be a folder that only root can write; the program's copy is in /tmp.
  setenv("TMPDIR", "/tmp", 1);
}

ReachableCopy::ReachableCopy(const char* program) {
  char pattern[] = "/tmp/quibmake-program-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  folder_ = pattern;
  std::string name = program;
  std::string copy = folder_ + "/" + name.substr(name.rfind('/') + 1);
  std::ifstream in(program, std::ios::binary);
  std::ofstream out(copy, std::ios::binary);
  out << in.rdbuf();
  out.close();
  if (in && out && chmod(copy.c_str(), 0755) == 0 && chmod(folder_.c_str(), 0755) == 0)
    path_ = copy;
  else
    std::remove(copy.c_str());
}

ReachableCopy::~ReachableCopy() {
  if (folder_.empty()) return;
  if (!path_.empty()) std::remove(path_.c_str());
  rmdir(folder_.c_str());
}
