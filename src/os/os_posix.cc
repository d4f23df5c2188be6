#include "os/os.h"

// Every call to a POSIX system stands in this file.

#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include "os/buffered_writer.h"

namespace {

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;

// Every signal whose default action ends the process and that a handler
// can catch: none of them may leave a temporary file behind. SIGPIPE and
// SIGXFSZ are not among them: they are ignored, so that a closed reader or
// a file size limit shows as a failed write.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM, SIGTERM,   SIGXCPU, SIGVTALRM, SIGPROF,
    SIGSYS,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// The ending signals and, where the system has them, the real-time
// signals, whose default also ends the process.
sigset_t ending_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal_number : ENDING_SIGNALS) sigaddset(&signals, signal_number);
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    sigaddset(&signals, signal_number);
#endif
  return signals;
}

// The temporary file under way, for the signal handler, which may run at
// any moment: its folder's descriptor and its name there. They are set and
// cleared only while the ending signals are blocked.
std::atomic<int> pending_folder{-1};
std::atomic<const char*> pending_temporary{nullptr};

// A reason of the program's own beside the system's error numbers, which
// are all positive.
constexpr int NOT_A_REGULAR_FILE = -1;

// The system's words for an error number.
std::string system_reason(int code) {
  if (code == NOT_A_REGULAR_FILE) return "not a regular file";
  return std::strerror(code);
}

// Why something that is not a regular file cannot be opened or replaced.
int not_regular_reason(mode_t mode) { return S_ISDIR(mode) ? EISDIR : NOT_A_REGULAR_FILE; }

// Blocks the ending signals for as long as it lives.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t blocked = ending_signals();
    sigprocmask(SIG_BLOCK, &blocked, &before_);
  }
  ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

// Removes the temporary file, then ends the program by the same signal,
// with its default action: the one who sent it sees the program end by it.
// Only async-signal-safe calls. The signal stays blocked until the handler
// returns, and is then taken by its default action; a fault (SIGSEGV and
// the like) comes again at the same instruction and does the same.
extern "C" void remove_temporary_and_end(int signal_number) {
  const char* temporary = pending_temporary.load();
  if (temporary != nullptr) ::unlinkat(pending_folder.load(), temporary, 0);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void catch_ending_signals() {
  sigset_t signals = ending_signals();
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (sigismember(&signals, signal_number) != 1) continue;
    struct sigaction action {};
    // A signal that the caller ignores (nohup) stays ignored, and one that
    // already has a handler (a sanitizer's) keeps it.
    if (::sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler != SIG_DFL)
      continue;
    action = {};
    action.sa_handler = remove_temporary_and_end;
    // One handler at a time: a second signal waits until the first has
    // ended the program.
    action.sa_mask = signals;
    ::sigaction(signal_number, &action, nullptr);
  }
}

// Where the file name of `path` starts: past its last '/'.
std::size_t name_start(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Opens the folder of `path` (the part before its file name) for the calls
// relative to it. Without the right to list it, the folder can still be
// worked in, though not flushed: `readable` tells which.
int open_folder(const std::string& path, bool& readable) {
  std::size_t start = name_start(path);
  std::string folder = start == 0 ? std::string(".") : path.substr(0, start);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  readable = fd >= 0;
#ifdef O_PATH
  if (fd < 0 && errno == EACCES) fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
  return fd;
}

// The access ACL as Linux keeps it in an extended attribute: a 4-byte
// version, then 8 bytes an entry (a 16-bit tag, 16-bit permissions and a
// 32-bit ID, little-endian).
constexpr const char ACCESS_ACL[] = "system.posix_acl_access";
constexpr std::size_t ACL_HEADER_SIZE = 4;
constexpr std::size_t ACL_ENTRY_SIZE = 8;
constexpr unsigned ACL_GROUP_OBJ = 0x04;
constexpr unsigned ACL_MASK = 0x10;

// The permission bits that grant no one more than `acl` does, for a file
// that cannot keep the ACL itself. With an ACL the group bits of the mode
// are its mask, the most that any named user or group gets; the owning
// group itself gets its own entry within that mask. Named users and groups
// lose what they had rather than pass it to the owning group.
mode_t mode_within_acl(mode_t mode, const std::string& acl) {
  unsigned group = 7;
  unsigned mask = 7;
  for (std::size_t at = ACL_HEADER_SIZE; at + ACL_ENTRY_SIZE <= acl.size(); at += ACL_ENTRY_SIZE) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(acl[at + k]); };
    unsigned tag = byte(0) | byte(1) << 8;
    unsigned permissions = (byte(2) | byte(3) << 8) & 7;
    if (tag == ACL_GROUP_OBJ) group = permissions;
    if (tag == ACL_MASK) mask = permissions;
  }
  return (mode & ~mode_t{070}) | static_cast<mode_t>((group & mask) << 3);
}

// The errors by which reading or setting an extended attribute says that
// there is nothing of the kind to keep: the attribute is not there, or the
// file system keeps none (FAT, exFAT).
bool nothing_to_keep(int error) {
  return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// A descriptor with one owner, closed when it goes.
class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int fd = -1) : fd_(fd) {}
  ~OwnedDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The file that a replacement takes the place of, open for its properties
// alone: its mode, owner, ACL and extended attributes all come from this
// one descriptor, opened where it stands in the held folder without
// following a link. Read by its path, the folder renamed meanwhile could
// mix one file's mode with another file's ACL. A file that the runner may
// not read is open for its place alone (O_PATH), whose attributes the
// system gives only through /proc/self/fd.
class OldFile {
 public:
  // Opens `name` in `folder`; false, with the reason in errno, where it
  // cannot be.
  bool open(int folder, const char* name) {
    int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    place_only_ = false;
#ifdef O_PATH
    if (fd < 0 && errno == EACCES) {
      fd = ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
      place_only_ = true;
    }
#endif
    file_.reset(fd);
    if (fd >= 0) std::snprintf(proc_path_, sizeof proc_path_, "/proc/self/fd/%d", fd);
    return fd >= 0;
  }
  int descriptor() const { return file_.get(); }

  // The size of the attribute `name`, read into `value` where it is not
  // null; -1 with the reason in errno.
  ssize_t attribute(const char* name, void* value, std::size_t size) const {
    return place_only_ ? ::getxattr(proc_path_, name, value, size)
                       : ::fgetxattr(file_.get(), name, value, size);
  }
  // The names of the attributes, each ended by a zero byte, as listxattr
  // gives them.
  ssize_t attribute_names(char* names, std::size_t size) const {
    return place_only_ ? ::listxattr(proc_path_, names, size)
                       : ::flistxattr(file_.get(), names, size);
  }

 private:
  OwnedDescriptor file_;
  bool place_only_ = false;
  char proc_path_[32] = {};
};

enum class AttributeRead { read, absent, failed };

// The value of the extended attribute `name` of `file`: absent where it
// has none or the file system keeps none; failed, with the reason in
// errno, where it could not be read.
AttributeRead attribute_of(const OldFile& file, const char* name, std::string& value) {
  for (;;) {
    ssize_t size = file.attribute(name, nullptr, 0);
    if (size < 0) return nothing_to_keep(errno) ? AttributeRead::absent : AttributeRead::failed;
    value.assign(static_cast<std::size_t>(size), '\0');
    ssize_t got = file.attribute(name, &value[0], value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return AttributeRead::read;
    }
    if (errno != ERANGE) return nothing_to_keep(errno) ? AttributeRead::absent : AttributeRead::failed;
    // else it grew in between: again
  }
}

// The names of the extended attributes of `file`, each ended by a zero
// byte; empty where it has none or the file system keeps none; false, with
// the reason in errno, where they could not be listed.
bool attribute_names(const OldFile& file, std::string& names) {
  names.clear();
  for (;;) {
    ssize_t size = file.attribute_names(nullptr, 0);
    if (size < 0) return nothing_to_keep(errno);
    if (size == 0) return true;
    names.assign(static_cast<std::size_t>(size), '\0');
    ssize_t got = file.attribute_names(&names[0], names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) {
      names.clear();
      return nothing_to_keep(errno);
    }
  }
}

// `acl` with the owning group's own entry emptied.
std::string without_owning_group(std::string acl) {
  for (std::size_t at = ACL_HEADER_SIZE; at + ACL_ENTRY_SIZE <= acl.size(); at += ACL_ENTRY_SIZE) {
    unsigned tag = static_cast<unsigned char>(acl[at]) | static_cast<unsigned char>(acl[at + 1]) << 8;
    if (tag == ACL_GROUP_OBJ) acl[at + 2] = acl[at + 3] = '\0';
  }
  return acl;
}

// Tells in `report` what the new file did not keep, and the system's
// reason, errno.
void add_shortfall(ReplacementReport& report, Shortfall kind, const char* attribute = "") {
  report.shortfalls.push_back(ReplacementShortfall{kind, attribute, std::strerror(errno)});
}

// Gives the new file at `fd` the extended attributes of `old_file`, its
// ACL among them, each where the system lets it be set: the rest of the
// old file's keeping, as sed -i and editors keep it. Where the new file
// is not of the old one's group, that group's entry grants nothing. What
// could not be kept is told in `report`.
void copy_attributes(const OldFile& old_file, int fd, bool group_kept,
                     ReplacementReport& report) {
  std::string names;
  if (!attribute_names(old_file, names)) add_shortfall(report, Shortfall::attributes_not_kept);
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    if (*name == '\0') continue;
    bool acl = std::strcmp(name, ACCESS_ACL) == 0;
    Shortfall lost = acl ? Shortfall::access_list_not_kept : Shortfall::attribute_not_kept;
    std::string value;
    AttributeRead read = attribute_of(old_file, name, value);
    if (read == AttributeRead::failed) add_shortfall(report, lost, acl ? "" : name);
    if (read != AttributeRead::read) continue;
    if (!group_kept && acl) value = without_owning_group(value);
    if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0 && !nothing_to_keep(errno))
      add_shortfall(report, lost, acl ? "" : name);
  }
}

// Where the file system cannot store a file's permission bits at all: FAT
// through fusefat answers ENOSYS, the kernel's vfat EPERM for a mode it
// cannot keep. The file then has what the file system gives every file.
bool mode_not_stored(int error) {
  return error == ENOSYS || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

// What the new database takes from the file it replaces.
struct Keeping {
  // Whether a regular file stands there, whose keeping follows; else the
  // new file gets what any new file gets in that folder.
  bool old_file = false;
  // That file, for its extended attributes.
  OldFile file;
  // Its permission bits, granting no one more than the old file did.
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  // Whether it has an ACL of its own.
  bool acl = false;
};

// Whether `path`, through any links, is something written as a stream: a
// character device or a named pipe (/dev/null, a terminal, a pipe through
// /dev/stdout), or, through a link, a file that a standard stream already
// has open (/dev/stdout redirected to a file). A regular file named as it
// stands is replaced whole, whoever has it open.
bool is_stream(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return false;
  if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return true;
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return false;
  for (int stream = STANDARD_INPUT; stream <= STANDARD_ERROR; ++stream) {
    struct stat open_file;
    if (::fstat(stream, &open_file) == 0 && open_file.st_dev == status.st_dev &&
        open_file.st_ino == status.st_ino && S_ISREG(open_file.st_mode))
      return true;
  }
  return false;
}

// What the new file keeps of the one at `name` in `folder`. False, with
// the reason in errno, where it cannot be replaced: a folder, a read-only
// file, or anything but a regular file or a symbolic link, which is
// replaced itself and not written through; or the old file's ACL could not
// be read, which `report` then tells.
bool replacement_keeping(int folder, const std::string& name, Keeping& keeping,
                         ReplacementReport& report) {
  if (name.empty()) {
    errno = EISDIR;
    return false;
  }
  struct stat status;
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISLNK(status.st_mode)) return true;
  if (!S_ISREG(status.st_mode)) {
    errno = not_regular_reason(status.st_mode);
    return false;
  }
  // Gone, or become a link, since: as it now stands.
  if (!keeping.file.open(folder, name.c_str())) return errno == ENOENT || errno == ELOOP;
  if (::fstat(keeping.file.descriptor(), &status) != 0) return false;
  if (S_ISLNK(status.st_mode)) return true;
  if (!S_ISREG(status.st_mode)) {
    errno = not_regular_reason(status.st_mode);
    return false;
  }
  // A rename replaces a read-only file without asking; the user would not.
  // Root passes every access check, so a file that no write bit lets
  // anyone write is read-only for root too.
  if ((status.st_mode & 0222) == 0) {
    errno = EACCES;
    return false;
  }
  if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0) return false;
  keeping.old_file = true;
  // The permission bits only: a set-user-ID bit is not handed on to a file
  // that someone else may now own.
  keeping.mode = status.st_mode & 0777;
  keeping.owner = status.st_uid;
  keeping.group = status.st_gid;
  // The ACL is copied with the other attributes; should that fail, the
  // mode alone must not give the owning group what only the mask allowed.
  // An ACL that cannot be read cannot be bounded: taken for none, its mask
  // would become the group's bits.
  std::string acl;
  AttributeRead read = attribute_of(keeping.file, ACCESS_ACL, acl);
  if (read == AttributeRead::failed) {
    report.keeping_unreadable = true;
    return false;
  }
  keeping.acl = read == AttributeRead::read;
  if (keeping.acl) keeping.mode = mode_within_acl(keeping.mode, acl);
  return true;
}

// The temporary file's name: ".quibmake-" and six characters.
constexpr char TEMPORARY_PREFIX[] = ".quibmake-";
constexpr std::size_t TEMPORARY_NAME_SIZE = sizeof TEMPORARY_PREFIX + 6;

// Creates a new file of a name of its own in `folder`, as mkstemp does but
// relative to the folder's descriptor. `mode` as open() takes it: the
// folder's default ACL or the umask applies.
int create_temporary(int folder, char (&name)[TEMPORARY_NAME_SIZE], mode_t mode) {
  static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long state = 0;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  state ^= static_cast<unsigned long long>(now.tv_nsec) ^
           (static_cast<unsigned long long>(::getpid()) << 32);
  std::memcpy(name, TEMPORARY_PREFIX, sizeof TEMPORARY_PREFIX - 1);
  for (int tries = 0; tries < 1000; ++tries) {
    unsigned long long value = state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    for (std::size_t k = sizeof TEMPORARY_PREFIX - 1; k + 1 < TEMPORARY_NAME_SIZE; ++k) {
      name[k] = LETTERS[(value >> 33) % (sizeof LETTERS - 1)];
      value = value * 6364136223846793005ULL + 1;
    }
    name[TEMPORARY_NAME_SIZE - 1] = '\0';
    int fd;
    {
      EndingSignalsBlocked blocked;
      fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd >= 0) {
        pending_folder = folder;
        pending_temporary = name;
      }
    }
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file at `fd` the owner (for root) and the group of the old
// one. Where that fails, it is the runner's, and `report` tells so; the
// group bits and the owning group's ACL entry are then cleared: that group
// was never granted anything. False where the group is not the old one's.
bool keep_owner_and_group(int fd, const Keeping& keeping, ReplacementReport& report) {
  bool root = ::geteuid() == 0;
  Shortfall lost = root ? Shortfall::owner_not_kept : Shortfall::group_not_kept;
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    add_shortfall(report, lost);
    return false;
  }
  if (status.st_gid == keeping.group && (!root || status.st_uid == keeping.owner)) return true;
  if (::fchown(fd, root ? keeping.owner : static_cast<uid_t>(-1), keeping.group) == 0) return true;
  add_shortfall(report, lost);
  return false;
}

// A handle is its descriptor.
int descriptor(ReadingHandle file) { return static_cast<int>(file); }
int descriptor(ReplacementHandle file) { return static_cast<int>(file); }

// The files of the system, as the seam takes them.
class OsFileSystem final : public FileSystem {
 public:
  OsFileSystem() = default;
  OsFileSystem(const OsFileSystem&) = delete;
  OsFileSystem& operator=(const OsFileSystem&) = delete;

  ReadingHandle open_for_reading(PathView path) override;
  bool seek(ReadingHandle file, std::uint64_t offset) override;
  long read_block(ReadingHandle file, unsigned char* block,
                  std::size_t capacity) override;
  bool identify(ReadingHandle file, FileIdentity& identity) override;
  bool is_same_file(ReadingHandle file, PathView path) override;
  bool is_same_folder(PathView first, PathView second) override;
  void close(ReadingHandle file) override;
  ReplacementHandle create_replacement(PathView path, DeviceOutput devices,
                                       ReplacementReport& report) override;
  bool write(ReplacementHandle file, const void* bytes, std::size_t size) override;
  bool commit_replacement(ReplacementHandle file, ReplacementReport& report) override;
  void discard_replacement(ReplacementHandle file, ReplacementReport& report) override;
  bool replacement_is_in_folder(ReplacementHandle file, PathView folder) override;
  std::string failure_reason() const override { return failure_; }

 private:
  // Keeps the system's words for an error number for failure_reason().
  void keep_failure(unsigned long code);

  // Forgets the temporary file and closes its folder. The file itself is
  // renamed or removed by then.
  void end_replacement();
  // Removes the temporary file, or tells in `report` that it stays.
  void remove_temporary(ReplacementReport& report);

  std::string failure_;
  // The one replacement under way: its handle; the folder it works in,
  // open from its start to its end, so that a folder renamed meanwhile is
  // still the one written in; the name there of the file it takes the
  // place of, and of its temporary file; or that it is a stream (a device,
  // a pipe), with nothing to rename. The folder as the path spells it, for
  // a temporary file left behind, and whether the folder could be opened
  // for reading, which its flush needs.
  ReplacementHandle replacement_ = ReplacementHandle::none;
  int folder_ = -1;
  bool folder_readable_ = false;
  Path folder_path_;
  Path target_;
  char temporary_[TEMPORARY_NAME_SIZE] = {};
  bool stream_ = false;
};

// Hands every byte to the system, or is false with the reason in errno.
bool write_to_system(int file, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    ssize_t written = ::write(file, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

ReadingHandle OsFileSystem::open_for_reading(PathView path) {
  Path name(path);
  int fd;
  // Not blocking: a named pipe with no writer would hold the program for
  // ever. Only a regular file is taken.
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    keep_failure(errno);
    return ReadingHandle::none;
  }
  struct stat status;
  int failure = 0;
  if (::fstat(fd, &status) != 0)
    failure = errno;
  else if (!S_ISREG(status.st_mode))
    failure = not_regular_reason(status.st_mode);
  if (failure != 0) {
    keep_failure(failure);
    ::close(fd);
    return ReadingHandle::none;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return static_cast<ReadingHandle>(fd);
}

long OsFileSystem::read_block(ReadingHandle file, unsigned char* block,
                              std::size_t capacity) {
  for (;;) {
    ssize_t got = ::read(descriptor(file), block, capacity);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) {
      keep_failure(errno);
      return READ_FAILED;
    }
  }
}

bool OsFileSystem::seek(ReadingHandle file, std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    keep_failure(EOVERFLOW);
    return false;
  }
  if (::lseek(descriptor(file), static_cast<off_t>(offset), SEEK_SET) == -1) {
    keep_failure(errno);
    return false;
  }
  return true;
}

bool OsFileSystem::identify(ReadingHandle file, FileIdentity& identity) {
  struct stat status;
  if (::fstat(descriptor(file), &status) != 0) return false;
  identity = FileIdentity{};
  identity.volume = static_cast<std::uint64_t>(status.st_dev);
  identity.index_low = static_cast<std::uint64_t>(status.st_ino);
  identity.size = static_cast<std::uint64_t>(status.st_size);
  identity.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                      status.st_mtim.tv_nsec;
  identity.changed = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1000000000 +
                     status.st_ctim.tv_nsec;
  return true;
}

bool OsFileSystem::is_same_file(ReadingHandle file, PathView path) {
  struct stat open_file;
  struct stat named_file;
  if (::fstat(descriptor(file), &open_file) != 0 || ::stat(Path(path).c_str(), &named_file) != 0)
    return false;
  return open_file.st_dev == named_file.st_dev &&
         open_file.st_ino == named_file.st_ino;
}

bool OsFileSystem::is_same_folder(PathView first, PathView second) {
  struct stat first_folder;
  struct stat second_folder;
  Path first_path = first.empty() ? Path(".") : Path(first);
  Path second_path = second.empty() ? Path(".") : Path(second);
  return ::stat(first_path.c_str(), &first_folder) == 0 &&
         ::stat(second_path.c_str(), &second_folder) == 0 && S_ISDIR(first_folder.st_mode) &&
         first_folder.st_dev == second_folder.st_dev &&
         first_folder.st_ino == second_folder.st_ino;
}

void OsFileSystem::close(ReadingHandle file) { ::close(descriptor(file)); }

namespace {

// Gives the new file at `fd` what it keeps of the old one. False, with the
// reason in errno, where that fails for any reason but a file system that
// keeps no permission bits; what it could keep only in part, `report`
// tells.
bool give_keeping(int fd, const Keeping& keeping, ReplacementReport& report) {
  bool group_kept = keep_owner_and_group(fd, keeping, report);
  // A folder's default ACL is the new file's where no old file stood,
  // exactly as for any file made there; an old file without an ACL gives
  // no one the entries that the new file inherited.
  if (!keeping.acl && ::fremovexattr(fd, ACCESS_ACL) != 0 && errno != ENODATA &&
      !mode_not_stored(errno))
    return false;
  mode_t mode = group_kept ? keeping.mode : keeping.mode & ~mode_t{070};
  if (::fchmod(fd, mode) != 0 && !mode_not_stored(errno)) return false;
  copy_attributes(keeping.file, fd, group_kept, report);
  return true;
}

}  // namespace

void OsFileSystem::end_replacement() {
  {
    EndingSignalsBlocked blocked;
    pending_temporary = nullptr;
    pending_folder = -1;
  }
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

ReplacementHandle OsFileSystem::create_replacement(PathView path, DeviceOutput devices,
                                                   ReplacementReport& report) {
  assert(replacement_ == ReplacementHandle::none && "one replacement at a time");
  Path target(path);
  if (devices == DeviceOutput::written_as_stream && is_stream(target)) {
    // As a shell's > does: the device or pipe takes the bytes; no file
    // ever takes its place.
    int fd;
    do {
      fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      keep_failure(errno);
      return ReplacementHandle::none;
    }
    stream_ = true;
    replacement_ = static_cast<ReplacementHandle>(fd);
    return replacement_;
  }
  int folder = open_folder(target, folder_readable_);
  if (folder < 0) {
    keep_failure(errno);
    return ReplacementHandle::none;
  }
  folder_ = folder;
  folder_path_ = target.substr(0, name_start(target));
  target_ = target.substr(name_start(target));
  Keeping keeping;
  if (!replacement_keeping(folder, target_, keeping, report)) {
    keep_failure(errno);
    end_replacement();
    return ReplacementHandle::none;
  }
  // A short name of its own in the database's folder, whatever the
  // database is called: the rename then stays on one file system. Where no
  // old file stood, it is made as any new file is made there; else, until
  // it has the old one's keeping, for the runner alone.
  int fd = create_temporary(folder, temporary_, keeping.old_file ? 0600 : 0666);
  if (fd < 0) {
    keep_failure(errno);
    end_replacement();
    return ReplacementHandle::none;
  }
  stream_ = false;
  replacement_ = static_cast<ReplacementHandle>(fd);
  if (keeping.old_file && !give_keeping(fd, keeping, report)) {
    keep_failure(errno);
    discard_replacement(replacement_, report);
    return ReplacementHandle::none;
  }
  return replacement_;
}

bool OsFileSystem::write(ReplacementHandle file, const void* bytes, std::size_t size) {
  assert(file == replacement_);
  if (write_to_system(descriptor(file), bytes, size)) return true;
  keep_failure(errno);
  return false;
}

bool OsFileSystem::commit_replacement(ReplacementHandle file, ReplacementReport& report) {
  assert(file == replacement_);
  replacement_ = ReplacementHandle::none;
  if (stream_) {
    // A device or a pipe has nothing to flush to a disk.
    if (::close(descriptor(file)) == 0) return true;
    keep_failure(errno);
    return false;
  }
  int failure = 0;
  if (::fsync(descriptor(file)) != 0) failure = errno;
  if (::close(descriptor(file)) != 0 && failure == 0) failure = errno;
  {
    EndingSignalsBlocked blocked;
    if (failure == 0 && ::renameat(folder_, temporary_, folder_, target_.c_str()) != 0)
      failure = errno;
    if (failure != 0) remove_temporary(report);
  }
  if (failure != 0) {
    keep_failure(failure);
    end_replacement();
    return false;
  }
  // After a rename the folder holds the new name only once it is flushed
  // too. A folder open only to be worked in cannot be flushed at all, and
  // one whose file system has no flush for a folder (EINVAL) needs none.
  if (folder_readable_ && ::fsync(folder_) != 0 && errno != EINVAL)
    add_shortfall(report, Shortfall::folder_not_flushed);
  end_replacement();
  return true;
}

void OsFileSystem::remove_temporary(ReplacementReport& report) {
  if (::unlinkat(folder_, temporary_, 0) != 0 && errno != ENOENT)
    report.left_behind = folder_path_ + temporary_;
}

void OsFileSystem::discard_replacement(ReplacementHandle file, ReplacementReport& report) {
  assert(file == replacement_);
  replacement_ = ReplacementHandle::none;
  ::close(descriptor(file));
  if (stream_) return;
  {
    EndingSignalsBlocked blocked;
    remove_temporary(report);
  }
  end_replacement();
}

bool OsFileSystem::replacement_is_in_folder(ReplacementHandle file, PathView folder) {
  if (file != replacement_ || stream_) return false;
  std::string name = Path(folder) + temporary_;
  struct stat status;
  return ::lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void OsFileSystem::keep_failure(unsigned long code) {
  failure_ = system_reason(static_cast<int>(code));
}

namespace {

// Which standard streams were closed when the program started.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// A closed stream is opened on the null device: otherwise the question
// file or the database could be given its number, and the texts meant for
// standard output would be written into the database.
ClosedStreams open_closed_streams_on_the_null_device() {
  bool closed[3] = {};
  for (int stream = STANDARD_INPUT; stream <= STANDARD_ERROR; ++stream) {
    if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
      closed[stream] = true;
      ::open("/dev/null", O_RDWR);
    }
  }
  ClosedStreams streams;
  streams.input = closed[STANDARD_INPUT];
  streams.output = closed[STANDARD_OUTPUT];
  streams.error = closed[STANDARD_ERROR];
  return streams;
}

// A reader of standard output that goes away must not end the program
// halfway through writing a database, and a file size limit shows as a
// failed write, not as the end of the program.
void take_failed_writes_as_results() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
}

// The streams that were closed at the start: a write to one of them fails,
// though the null device now stands at its number.
ClosedStreams closed_at_start;

// Why the last failed write to standard output, and to standard error,
// failed.
std::string stream_failures[2];

int descriptor(StandardStream stream) {
  return stream == StandardStream::output ? STANDARD_OUTPUT : STANDARD_ERROR;
}

bool was_closed(StandardStream stream) {
  return stream == StandardStream::output ? closed_at_start.output : closed_at_start.error;
}

bool keep_stream_failure(StandardStream stream, int code) {
  stream_failures[stream == StandardStream::output ? 0 : 1] = system_reason(code);
  return false;
}

bool write_standard_output(const void* bytes, std::size_t size) {
  return write_to_system(STANDARD_OUTPUT, bytes, size);
}

// What quibmake prints, collected.
BufferedWriter collected_output(write_standard_output);

}  // namespace

void prepare_standard_streams() {
  closed_at_start = open_closed_streams_on_the_null_device();
  take_failed_writes_as_results();
  catch_ending_signals();
}

FileSystem& system_files() {
  static OsFileSystem files;
  return files;
}

bool is_terminal(StandardStream stream) {
  return !was_closed(stream) && ::isatty(descriptor(stream)) != 0;
}

// A POSIX system ends a line with its line feed alone: text goes out as
// bytes.
bool write_text(StandardStream stream, const char* text, std::size_t size) {
  return write_bytes(stream, text, size);
}

bool write_bytes(StandardStream stream, const void* bytes, std::size_t size) {
  if (was_closed(stream)) return keep_stream_failure(stream, EBADF);
  return write_to_system(descriptor(stream), bytes, size) || keep_stream_failure(stream, errno);
}

std::string stream_failure_reason(StandardStream stream) {
  return stream_failures[stream == StandardStream::output ? 0 : 1];
}

void collect_output(const char* text, std::size_t size) { collected_output.write(text, size); }

void show_collected_output() { collected_output.flush(); }

void wait_for_key() {
  show_collected_output();
  char key;
  while (::read(STANDARD_INPUT, &key, 1) < 0 && errno == EINTR) {
  }
  // The rest of the line, and anything typed after it, would reach the
  // shell as a command once the program ends: "yes" then Enter would run
  // "es". Only now, after the read: what was typed ahead, an end of input
  // included, must still end the wait.
  if (::isatty(STANDARD_INPUT)) ::tcflush(STANDARD_INPUT, TCIFLUSH);
}

// A terminal here is never the program's alone: the shell that started it
// stays.
bool console_is_own() { return false; }

bool path_is_free(PathView path) {
  Path name(path);
  struct stat status;
  return ::lstat(name.c_str(), &status) != 0 && errno == ENOENT;
}
