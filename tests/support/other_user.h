#ifndef QUIBMAKE_TESTS_SUPPORT_OTHER_USER_H
#define QUIBMAKE_TESTS_SUPPORT_OTHER_USER_H

#include <sys/types.h>

#include <string>
#include <vector>

// Runs a program as another user, as the tests do where they run as root:
// unused numeric ids, set in the child process, rather than accounts that
// a test would make.

// Ids that no account on a test machine uses.
constexpr uid_t OWNER_ID = 40001;
constexpr uid_t RUNNER_ID = 40002;
constexpr gid_t CLASS_GROUP = 40010;
constexpr gid_t USERS_GROUP = 40020;

// In the child: becomes the user `user` with the primary group `group` and
// the further `groups`; ends the child with status 126 where it cannot.
void become(uid_t user, gid_t group, const std::vector<gid_t>& groups);

// The ACL of `path` as `getfacl -c` shows it, its default ACL too for a
// folder; empty where getfacl fails or is missing.
std::string acl_of(const std::string& path);

// Gives the folder `path` a default ACL that lets the user nobody read and
// write its new files and others nothing; false where ACLs cannot be set
// there (no setfacl, or a file system without them).
bool give_default_acl(const std::string& path);

// A copy of a built program in a folder of its own under /tmp that every
// user can enter and run: the build folder may sit where only root can
// enter, as a clone in /root or in a `mktemp -d` folder does. Removed when
// its owner goes.
class ReachableCopy {
 public:
  explicit ReachableCopy(const char* program);
  ~ReachableCopy();
  ReachableCopy(const ReachableCopy&) = delete;
  ReachableCopy& operator=(const ReachableCopy&) = delete;

  // Empty where the copy could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

#endif
