#include "os/os.h"

// Every call to a POSIX system stands in this file.

#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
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

// The signals that end a run before its time; a temporary file must not
// outlive them.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The temporary file under way, for the signal handler, which may run at
// any moment: it is set and cleared only while those signals are blocked.
std::atomic<const char*> pending_temporary{nullptr};

// The permission bits of a new file: 0666 less the umask, read the first
// time a file is made. The umask can only be read by setting it.
mode_t new_file_mode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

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
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal_number : ENDING_SIGNALS) sigaddset(&blocked, signal_number);
    sigprocmask(SIG_BLOCK, &blocked, &before_);
  }
  ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

// Removes the temporary file, then ends the program by the same signal.
// Only async-signal-safe calls.
extern "C" void remove_temporary_and_end(int signal_number) {
  const char* temporary = pending_temporary.load();
  if (temporary != nullptr) ::unlink(temporary);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void catch_ending_signals() {
  for (int signal_number : ENDING_SIGNALS) {
    struct sigaction action {};
    // A signal that the caller ignores (nohup) stays ignored.
    if (::sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
      continue;
    action = {};
    action.sa_handler = remove_temporary_and_end;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// After a rename the folder holds the new name only once it is flushed too.
void flush_folder(const std::string& path) {
  std::string folder = folder_of(path);
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

// The value of the extended attribute `name` of `path`; false where it has
// none or it cannot be read.
bool attribute_of(const std::string& path, const char* name, std::string& value) {
  for (;;) {
    ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value.assign(static_cast<std::size_t>(size), '\0');
    ssize_t got = ::getxattr(path.c_str(), name, &value[0], value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // else it grew in between: again
  }
}

// The names of the extended attributes of `path`, each ended by a zero
// byte; empty where it has none or the file system keeps none.
std::string attribute_names(const std::string& path) {
  for (;;) {
    ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return {};
    std::string names(static_cast<std::size_t>(size), '\0');
    ssize_t got = ::listxattr(path.c_str(), &names[0], names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      return names;
    }
    if (errno != ERANGE) return {};
  }
}

// Gives the new file at `fd` the extended attributes of `old_path`, its
// ACL among them, each where the system lets it be set: the rest of the
// old file's keeping, as sed -i and editors keep it.
void copy_attributes(const std::string& old_path, int fd) {
  std::string names = attribute_names(old_path);
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    std::string value;
    if (*name != '\0' && attribute_of(old_path, name, value))
      ::fsetxattr(fd, name, value.data(), value.size(), 0);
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
  // Its permission bits, granting no one more than the old file did.
  mode_t mode = 0;
  // The old file's path, for its extended attributes; empty where no
  // regular file stands.
  std::string old_file;
};

// What the new database keeps: from the regular file it replaces, else
// that of any new file. False, with the reason in errno, where the path
// cannot be replaced: a folder, a read-only file, or anything but a regular
// file or a symbolic link, which is replaced itself and not written
// through.
bool replacement_keeping(const std::string& target, Keeping& keeping) {
  struct stat status;
  if (::lstat(target.c_str(), &status) != 0) {
    keeping.mode = new_file_mode();
    return errno == ENOENT;
  }
  if (S_ISLNK(status.st_mode)) {
    keeping.mode = new_file_mode();
    return true;
  }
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
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  // The permission bits only: a set-user-ID bit is not handed on to a file
  // that someone else may now own.
  keeping.mode = status.st_mode & 0777;
  // The ACL is copied with the other attributes; should that fail, the
  // mode alone must not give the owning group what only the mask allowed.
  std::string acl;
  if (attribute_of(target, ACCESS_ACL, acl)) keeping.mode = mode_within_acl(keeping.mode, acl);
  keeping.old_file = target;
  return true;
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
  long read_block(ReadingHandle file, unsigned char* block,
                  std::size_t capacity) override;
  bool identify(ReadingHandle file, FileIdentity& identity) override;
  bool is_same_file(ReadingHandle file, PathView path) override;
  bool is_same_folder(PathView first, PathView second) override;
  void close(ReadingHandle file) override;
  ReplacementHandle create_replacement(PathView path) override;
  bool write(ReplacementHandle file, const void* bytes, std::size_t size) override;
  bool commit_replacement(ReplacementHandle file) override;
  void discard_replacement(ReplacementHandle file) override;
  std::string failure_reason() const override { return failure_; }

 private:
  // Keeps the system's words for an error number for failure_reason().
  void keep_failure(unsigned long code);

  std::string failure_;
  // The one replacement under way: its handle, the path it takes the place
  // of, and its own temporary path.
  ReplacementHandle replacement_ = ReplacementHandle::none;
  Path target_;
  Path temporary_;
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

ReplacementHandle OsFileSystem::create_replacement(PathView path) {
  assert(replacement_ == ReplacementHandle::none && "one replacement at a time");
  Path target(path);
  Keeping keeping;
  if (!replacement_keeping(target, keeping)) {
    keep_failure(errno);
    return ReplacementHandle::none;
  }

  // A short name of its own in the database's folder, made unique by the
  // system, whatever the database is called: the rename then stays on one
  // file system.
  std::string temporary = folder_of(target) + ".quibmake-XXXXXX";
  int fd;
  {
    EndingSignalsBlocked blocked;
    fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
      keep_failure(errno);
      return ReplacementHandle::none;
    }
    temporary_ = std::move(temporary);
    pending_temporary = temporary_.c_str();
  }
  replacement_ = static_cast<ReplacementHandle>(fd);
  target_ = std::move(target);
  if (::fchmod(fd, keeping.mode) != 0 && !mode_not_stored(errno)) {
    keep_failure(errno);
    discard_replacement(replacement_);
    return ReplacementHandle::none;
  }
  if (!keeping.old_file.empty()) copy_attributes(keeping.old_file, fd);
  return replacement_;
}

bool OsFileSystem::write(ReplacementHandle file, const void* bytes, std::size_t size) {
  assert(file == replacement_);
  if (write_to_system(descriptor(file), bytes, size)) return true;
  keep_failure(errno);
  return false;
}

bool OsFileSystem::commit_replacement(ReplacementHandle file) {
  assert(file == replacement_);
  int failure = 0;
  if (::fsync(descriptor(file)) != 0) failure = errno;
  if (::close(descriptor(file)) != 0 && failure == 0) failure = errno;
  bool renamed;
  {
    EndingSignalsBlocked blocked;
    if (failure == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) failure = errno;
    renamed = failure == 0;
    if (!renamed) ::unlink(temporary_.c_str());
    pending_temporary = nullptr;
  }
  if (!renamed) keep_failure(failure);
  if (renamed) flush_folder(target_);
  replacement_ = ReplacementHandle::none;
  return renamed;
}

void OsFileSystem::discard_replacement(ReplacementHandle file) {
  assert(file == replacement_);
  ::close(descriptor(file));
  {
    EndingSignalsBlocked blocked;
    ::unlink(temporary_.c_str());
    pending_temporary = nullptr;
  }
  replacement_ = ReplacementHandle::none;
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
