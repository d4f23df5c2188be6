#include "os/os.h"

// Every call to DOS stands in this file: int 21h, from a .COM program in
// real mode, all of it in one segment, so that a pointer's low 16 bits are
// its offset in DS and ES. DOS gives no rename over an existing file, opens
// a device under any name, asks "Abort, Retry, Fail?" on a missing disk
// and ends a program at Ctrl-C; each of these is met here.

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

#include "os/buffered_writer.h"
#include "os/dos_runtime.h"

extern "C" {
void dos_break_handler();
void dos_critical_error_handler();
void dos_break();
}

#ifdef QUIBMAKE_BREAK_TEST
unsigned dos_calls_before_break = 0;
#endif

namespace {

constexpr std::uint16_t STANDARD_INPUT = 0;
constexpr std::uint16_t STANDARD_OUTPUT = 1;
constexpr std::uint16_t STANDARD_ERROR = 2;

// DOS's error codes that the program tells apart.
constexpr std::uint16_t FILE_NOT_FOUND = 2;
constexpr std::uint16_t PATH_NOT_FOUND = 3;
constexpr std::uint16_t ACCESS_DENIED = 5;
constexpr std::uint16_t FILE_EXISTS = 80;
// Reasons of the program's own, beside DOS's codes.
constexpr std::uint16_t NOT_A_REGULAR_FILE = 0x8000;
constexpr std::uint16_t PATH_TOO_LONG = 0x8001;
constexpr std::uint16_t DISK_FULL = 0x8002;
constexpr std::uint16_t READ_ONLY = 0x8003;

// File attributes, and the device bits that IOCTL 4400h gives.
constexpr std::uint16_t READ_ONLY_ATTRIBUTE = 0x01;
constexpr std::uint16_t HIDDEN_ATTRIBUTE = 0x02;
constexpr std::uint16_t SYSTEM_ATTRIBUTE = 0x04;
constexpr std::uint16_t VOLUME_ATTRIBUTE = 0x08;
constexpr std::uint16_t FOLDER_ATTRIBUTE = 0x10;
constexpr std::uint16_t IS_DEVICE = 0x80;
constexpr std::uint16_t IS_CONSOLE_INPUT = 0x01;
constexpr std::uint16_t IS_CONSOLE_OUTPUT = 0x02;

// DOS's longest path, as TRUENAME gives it, with its zero byte.
constexpr std::size_t DOS_PATH_SIZE = 128;
// How many numbered names the temporary and the aside file try.
constexpr unsigned NAME_TRIES = 100;
// The longest line that DOS reads from the console, its CR LF included.
constexpr std::uint16_t CONSOLE_LINE_SIZE = 128;
// At most this many bytes go to DOS in one read or write call.
constexpr std::size_t LARGEST_TRANSFER = 0x8000;

struct Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
};

// One int 21h call as it stands. False where DOS set the carry flag; AX
// then holds the error code.
bool int21(Registers& r) {
  std::uint8_t failed;
  asm volatile("int $0x21\n\tsetc %6"
               : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
                 "=qm"(failed)
               :
               : "cc", "memory");
  return failed == 0;
}

// The offset of a pointer in the program's one segment.
std::uint16_t offset_of(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

#ifdef QUIBMAKE_CALL_LOG
// CALLLOG.COM: the handle of the log; 0 while none is open.
std::uint16_t call_log = 0;

void put_hex(char* text, std::uint16_t value) {
  for (int k = 3; k >= 0; --k, value >>= 4) text[k] = "0123456789ABCDEF"[value & 0xF];
}

// A line of the log: AX BX CX DX SI DI as the call was made, then AX and
// the carry flag as DOS gave them back.
void log_call(const Registers& before, const Registers& after, bool done) {
  char line[] = "0000 0000 0000 0000 0000 0000 > 0000 0\r\n";
  constexpr std::size_t RESULT_AT = 32;
  constexpr std::size_t CARRY_AT = 37;
  const std::uint16_t made[] = {before.ax, before.bx, before.cx, before.dx, before.si, before.di};
  for (std::size_t k = 0; k < 6; ++k) put_hex(line + 5 * k, made[k]);
  put_hex(line + RESULT_AT, after.ax);
  line[CARRY_AT] = done ? '0' : '1';
  Registers r;
  r.ax = 0x4000;
  r.bx = call_log;
  r.cx = sizeof line - 1;
  r.dx = offset_of(line);
  int21(r);
}
#endif

// One int 21h call of the program. False where DOS set the carry flag; AX
// then holds the error code.
bool call_dos(Registers& r) {
#ifdef QUIBMAKE_BREAK_TEST
  // BREAKCHK.COM: Ctrl-C as DOS meets it on entering this call.
  if (dos_calls_before_break > 0 && --dos_calls_before_break == 0) asm volatile("int $0x23");
#endif
#ifdef QUIBMAKE_CALL_LOG
  Registers before = r;
  bool done = int21(r);
  if (call_log != 0) log_call(before, r, done);
  return done;
#else
  return int21(r);
#endif
}

// A zero-terminated path of at most DOS_PATH_SIZE - 1 bytes.
struct DosPath {
  char text[DOS_PATH_SIZE] = {};
};

bool make_dos_path(PathView path, DosPath& out) {
  if (path.size() >= DOS_PATH_SIZE) return false;
  for (std::size_t k = 0; k < path.size(); ++k) {
    if (path[k] == '\0') return false;
    out.text[k] = path[k];
  }
  out.text[path.size()] = '\0';
  return true;
}

bool same_path(const DosPath& first, const DosPath& second) {
  return PathView(first.text) == PathView(second.text);
}

bool append(DosPath& path, const char* more) {
  std::size_t used = std::strlen(path.text);
  std::size_t size = std::strlen(more);
  if (used + size >= DOS_PATH_SIZE) return false;
  std::memcpy(path.text + used, more, size + 1);
  return true;
}

// The handle, or the error code in `error`.
bool open_file(const char* path, std::uint8_t mode, std::uint16_t& handle, std::uint16_t& error) {
  Registers r;
  r.ax = static_cast<std::uint16_t>(0x3D00 | mode);
  r.dx = offset_of(path);
  bool opened = call_dos(r);
  (opened ? handle : error) = r.ax;
  return opened;
}

void close_file(std::uint16_t handle) {
  Registers r;
  r.ax = 0x3E00;
  r.bx = handle;
  call_dos(r);
}

// IOCTL 4400h: DOS opens a device under any name (CON, NUL.TXT, LPT1.PDB),
// so only the open handle tells.
std::uint16_t device_information(std::uint16_t handle) {
  Registers r;
  r.ax = 0x4400;
  r.bx = handle;
  return call_dos(r) ? r.dx : 0;
}

bool is_device(std::uint16_t handle) { return (device_information(handle) & IS_DEVICE) != 0; }

bool attributes_of(const char* path, std::uint16_t& attributes, std::uint16_t& error) {
  Registers r;
  r.ax = 0x4300;
  r.dx = offset_of(path);
  bool got = call_dos(r);
  if (got)
    attributes = r.cx;
  else
    error = r.ax;
  return got;
}

bool exists(const char* path) {
  std::uint16_t attributes;
  std::uint16_t error;
  return attributes_of(path, attributes, error);
}

bool rename_file(const char* from, const char* to) {
  Registers r;
  r.ax = 0x5600;
  r.dx = offset_of(from);
  r.di = offset_of(to);
  return call_dos(r);
}

bool delete_file(const char* path) {
  Registers r;
  r.ax = 0x4100;
  r.dx = offset_of(path);
  return call_dos(r);
}

// TRUENAME (int 21h, 60h): the path as DOS resolves it, drive, folders and
// 8.3 name in capitals, so that QUIZ.PDB, .\quiz.pdb, ..\DIR\QUIZ.PDB and
// quiz.pdbx all name one file.
bool true_name(const char* path, DosPath& name) {
  Registers r;
  r.ax = 0x6000;
  r.si = offset_of(path);
  r.di = offset_of(name.text);
  return call_dos(r);
}

// Bytes handed to DOS in pieces; false when not all of them were taken (a
// full disk takes fewer, with no error), with the code in `error`.
bool write_handle(std::uint16_t handle, const void* bytes, std::size_t size,
                  std::uint16_t& error) {
  const unsigned char* next = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    std::size_t piece = size < LARGEST_TRANSFER ? size : LARGEST_TRANSFER;
    Registers r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = static_cast<std::uint16_t>(piece);
    r.dx = offset_of(next);
    if (!call_dos(r)) {
      error = r.ax;
      return false;
    }
    if (r.ax != piece) {
      error = DISK_FULL;
      return false;
    }
    next += piece;
    size -= piece;
  }
  return true;
}

// The names of a replacement under way, for the Ctrl-C handler, which DOS
// runs inside any call of the program: the aside name is taken before the
// rename that may take it, and the handler finds out from the disk which
// of the steps took place.
struct PendingReplacement {
  DosPath target;
  DosPath temporary;
  DosPath aside;
  bool replaces_old = false;
  bool temporary_made = false;
  bool aside_taken = false;
  // The old database's hidden and system attributes, which the new one
  // takes over from the start, as on Windows.
  std::uint16_t kept_attributes = 0;
};
PendingReplacement pending;

// The state that the handler leaves: a whole database at the target's
// name, no temporary file, no aside file but one it could not give back.
void clean_up_replacement() {
  if (pending.aside_taken) {
    if (!exists(pending.target.text))
      rename_file(pending.aside.text, pending.target.text);
    else if (!pending.temporary_made || !exists(pending.temporary.text))
      delete_file(pending.aside.text);
    pending.aside_taken = false;
  }
  if (pending.temporary_made) delete_file(pending.temporary.text);
  pending.temporary_made = false;
}

bool breaking = false;

class OsFileSystem final : public FileSystem {
 public:
  OsFileSystem() = default;
  OsFileSystem(const OsFileSystem&) = delete;
  OsFileSystem& operator=(const OsFileSystem&) = delete;

  ReadingHandle open_for_reading(PathView path) override;
  long read_block(ReadingHandle file, unsigned char* block, std::size_t capacity) override;
  bool seek(ReadingHandle file, std::uint64_t offset) override;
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
  // Keeps DOS's words for one of its error codes, or one of the program's
  // own, for failure_reason().
  void keep_failure(unsigned long code);

  std::string failure_;
  // The one replacement under way; its names stand in `pending`. A device
  // written as a stream has no temporary file.
  ReplacementHandle replacement_ = ReplacementHandle::none;
  bool stream_ = false;
};

// A 32-bit FNV-1a hash, for TRUENAME in a file's identity.
std::uint32_t hash_of(const char* text, std::uint32_t hash) {
  for (; *text != '\0'; ++text) {
    hash ^= static_cast<unsigned char>(*text);
    hash *= 16777619u;
  }
  return hash;
}

// The files open for reading: their TRUENAME, for their identity and for
// the same-file test.
constexpr std::size_t MOST_OPEN_FILES = 4;
struct OpenFile {
  bool in_use = false;
  std::uint16_t handle = 0;
  bool named = false;
  DosPath name;
};
OpenFile open_files[MOST_OPEN_FILES];

OpenFile* open_file_of(ReadingHandle file) {
  for (OpenFile& open : open_files)
    if (open.in_use && open.handle == static_cast<std::uint16_t>(file)) return &open;
  return nullptr;
}

bool seek(std::uint16_t handle, std::uint8_t from, std::uint32_t offset, std::uint32_t& at) {
  Registers r;
  r.ax = static_cast<std::uint16_t>(0x4200 | from);
  r.bx = handle;
  r.cx = static_cast<std::uint16_t>(offset >> 16);
  r.dx = static_cast<std::uint16_t>(offset);
  if (!call_dos(r)) return false;
  at = static_cast<std::uint32_t>(r.dx) << 16 | r.ax;
  return true;
}

// The number as two decimal digits after `text`.
void put_two_digits(char* text, unsigned number) {
  text[0] = static_cast<char>('0' + number / 10 % 10);
  text[1] = static_cast<char>('0' + number % 10);
}

// Where the file name of a TRUENAME starts: past its last backslash.
std::size_t name_start(const DosPath& path) {
  std::size_t start = 0;
  for (std::size_t k = 0; path.text[k] != '\0'; ++k)
    if (path.text[k] == '\\') start = k + 1;
  return start;
}

// `target` with its extension replaced by `mark` and two digits: QUIZ.PDB
// gives QUIZ.$00 or QUIZ.~00. The base name is already 8.3.
bool numbered_name(const DosPath& target, char mark, unsigned number, DosPath& name) {
  name = target;
  std::size_t start = name_start(name);
  std::size_t end = start;
  while (name.text[end] != '\0' && name.text[end] != '.') ++end;
  if (end + 5 > DOS_PATH_SIZE) return false;
  name.text[end] = '.';
  name.text[end + 1] = mark;
  put_two_digits(name.text + end + 2, number);
  name.text[end + 4] = '\0';
  return true;
}

// Makes the temporary file with 5Bh, which takes only a free name.
// The file is made with the attributes it will keep, rather than given
// them later: DOSBox changes no attribute of a file once made (4301h).
bool create_temporary(const DosPath& target, std::uint16_t attributes, DosPath& temporary,
                      std::uint16_t& handle, std::uint16_t& error) {
  for (unsigned number = 0; number < NAME_TRIES; ++number) {
    if (!numbered_name(target, '$', number, temporary)) break;
    Registers r;
    r.ax = 0x5B00;
    r.cx = attributes;
    r.dx = offset_of(temporary.text);
    if (call_dos(r)) {
      handle = r.ax;
      return true;
    }
    // A device's name is no free name either.
    if (r.ax != FILE_EXISTS && !exists(temporary.text)) {
      error = r.ax;
      return false;
    }
  }
  error = FILE_EXISTS;
  return false;
}

std::string dos_reason(std::uint16_t code) {
  switch (code) {
    case FILE_NOT_FOUND:
      return "File not found";
    case PATH_NOT_FOUND:
      return "Path not found";
    case 4:
      return "Too many open files";
    case ACCESS_DENIED:
      return "Access denied";
    case FILE_EXISTS:
      return "File exists";
    case 83:
      return "Critical error";
    case NOT_A_REGULAR_FILE:
      return "not a regular file";
    case PATH_TOO_LONG:
      return "Path too long";
    case DISK_FULL:
      return "Disk full";
    case READ_ONLY:
      return "Read-only file";
    default:
      return "DOS error";
  }
}

}  // namespace

ReadingHandle OsFileSystem::open_for_reading(PathView path) {
  DosPath name;
  if (!make_dos_path(path, name)) {
    keep_failure(PATH_TOO_LONG);
    return ReadingHandle::none;
  }
  OpenFile* slot = nullptr;
  for (OpenFile& open : open_files)
    if (!open.in_use) slot = &open;
  assert(slot != nullptr && "the conversion holds at most two files open");
  std::uint16_t handle;
  std::uint16_t error;
  if (!open_file(name.text, 0x00, handle, error)) {
    keep_failure(error);
    return ReadingHandle::none;
  }
  // A read of CON would wait for the keyboard, one of AUX for the port.
  if (is_device(handle)) {
    close_file(handle);
    keep_failure(NOT_A_REGULAR_FILE);
    return ReadingHandle::none;
  }
  slot->in_use = true;
  slot->handle = handle;
  slot->named = true_name(name.text, slot->name);
  return static_cast<ReadingHandle>(handle);
}

long OsFileSystem::read_block(ReadingHandle file, unsigned char* block, std::size_t capacity) {
  if (capacity > LARGEST_TRANSFER) capacity = LARGEST_TRANSFER;
  Registers r;
  r.ax = 0x3F00;
  r.bx = static_cast<std::uint16_t>(file);
  r.cx = static_cast<std::uint16_t>(capacity);
  r.dx = offset_of(block);
  if (!call_dos(r)) {
    keep_failure(r.ax);
    return READ_FAILED;
  }
  return r.ax;
}

// DOS counts a file's bytes in 32 bits.
bool OsFileSystem::seek(ReadingHandle file, std::uint64_t offset) {
  OpenFile* open = open_file_of(file);
  std::uint32_t at;
  return open != nullptr && offset <= UINT32_MAX &&
         ::seek(open->handle, 0, static_cast<std::uint32_t>(offset), at);
}

// On DOS a file is known by its TRUENAME, its size and its date and time.
bool OsFileSystem::identify(ReadingHandle file, FileIdentity& identity) {
  OpenFile* open = open_file_of(file);
  if (open == nullptr || !open->named) return false;
  std::uint16_t handle = open->handle;
  std::uint32_t at;
  std::uint32_t size;
  std::uint32_t back;
  if (!::seek(handle, 1, 0, at) || !::seek(handle, 2, 0, size) || !::seek(handle, 0, at, back))
    return false;
  Registers r;
  r.ax = 0x5700;
  r.bx = handle;
  if (!call_dos(r)) return false;
  identity = FileIdentity{};
  identity.volume = static_cast<unsigned char>(open->name.text[0]);
  identity.index_low = hash_of(open->name.text, 2166136261u);
  identity.index_high = hash_of(open->name.text, 0x811C9DC5u ^ 0x5A5A5A5Au);
  identity.size = size;
  identity.modified = static_cast<std::int64_t>(r.dx) << 16 | r.cx;
  return true;
}

bool OsFileSystem::is_same_file(ReadingHandle file, PathView path) {
  OpenFile* open = open_file_of(file);
  DosPath name;
  DosPath resolved;
  return open != nullptr && open->named && make_dos_path(path, name) &&
         true_name(name.text, resolved) && same_path(resolved, open->name);
}

// A folder as a path ends in its separator or is empty; with "." after it
// TRUENAME resolves it whole, the root and a bare drive (C:) included.
bool OsFileSystem::is_same_folder(PathView first, PathView second) {
  DosPath first_folder;
  DosPath second_folder;
  DosPath first_name;
  DosPath second_name;
  return make_dos_path(first, first_folder) && append(first_folder, ".") &&
         make_dos_path(second, second_folder) && append(second_folder, ".") &&
         true_name(first_folder.text, first_name) && true_name(second_folder.text, second_name) &&
         same_path(first_name, second_name);
}

void OsFileSystem::close(ReadingHandle file) {
  OpenFile* open = open_file_of(file);
  if (open != nullptr) open->in_use = false;
  close_file(static_cast<std::uint16_t>(file));
}

// Decided before anything is written: a folder, a device or a read-only
// file at the database's name is refused. The read-only attribute is
// tested here, since some drives open such a file for writing all the
// same; and an old database that DOS will not open for writing could not
// be renamed aside and back either.
ReplacementHandle OsFileSystem::create_replacement(PathView path, DeviceOutput devices,
                                                   ReplacementReport&) {
  assert(replacement_ == ReplacementHandle::none && "one replacement at a time");
  DosPath name;
  if (!make_dos_path(path, name)) {
    keep_failure(PATH_TOO_LONG);
    return ReplacementHandle::none;
  }
  if (!true_name(name.text, pending.target)) {
    keep_failure(PATH_NOT_FOUND);
    return ReplacementHandle::none;
  }
  std::uint16_t attributes = 0;
  std::uint16_t error = 0;
  bool has_attributes = attributes_of(name.text, attributes, error);
  if (has_attributes && (attributes & (FOLDER_ATTRIBUTE | VOLUME_ATTRIBUTE)) != 0) {
    keep_failure(NOT_A_REGULAR_FILE);
    return ReplacementHandle::none;
  }
  if (has_attributes && (attributes & READ_ONLY_ATTRIBUTE) != 0) {
    keep_failure(READ_ONLY);
    return ReplacementHandle::none;
  }
  pending.kept_attributes =
      has_attributes ? attributes & (HIDDEN_ATTRIBUTE | SYSTEM_ATTRIBUTE) : 0;
  std::uint16_t handle;
  if (open_file(name.text, 0x01, handle, error)) {
    bool device = is_device(handle);
    if (device && devices == DeviceOutput::written_as_stream) {
      stream_ = true;
      replacement_ = static_cast<ReplacementHandle>(handle);
      return replacement_;
    }
    close_file(handle);
    if (device) {
      keep_failure(NOT_A_REGULAR_FILE);
      return ReplacementHandle::none;
    }
    pending.replaces_old = true;
  } else if (!has_attributes && error == FILE_NOT_FOUND) {
    pending.replaces_old = false;
  } else {
    keep_failure(error);
    return ReplacementHandle::none;
  }

  // Ctrl-C is met only within a call of DOS: none comes between the
  // temporary file's making and its name's keeping for the handler, which
  // must never remove a file of the user's that stood under a name tried.
  DosPath temporary;
  if (!create_temporary(pending.target, pending.kept_attributes, temporary, handle, error)) {
    keep_failure(error);
    return ReplacementHandle::none;
  }
  pending.temporary = temporary;
  pending.temporary_made = true;
  replacement_ = static_cast<ReplacementHandle>(handle);
  return replacement_;
}

bool OsFileSystem::write(ReplacementHandle file, const void* bytes, std::size_t size) {
  assert(file == replacement_);
  std::uint16_t error;
  if (write_handle(static_cast<std::uint16_t>(file), bytes, size, error)) return true;
  keep_failure(error);
  return false;
}

// DOS renames onto no name that exists: the old database steps aside to a
// free name first, the new one takes its place, and only then is the old
// one deleted. At every moment a whole database stands at the target's
// name or at the aside name.
bool OsFileSystem::commit_replacement(ReplacementHandle file, ReplacementReport&) {
  assert(file == replacement_);
  replacement_ = ReplacementHandle::none;
  std::uint16_t handle = static_cast<std::uint16_t>(file);
  if (stream_) {
    stream_ = false;
    close_file(handle);
    return true;
  }
  Registers r;
  r.ax = 0x6800;
  r.bx = handle;
  // DOS before 3.3 has no 68h; the close below still writes the file out.
  call_dos(r);
  r = Registers{};
  r.ax = 0x3E00;
  r.bx = handle;
  if (!call_dos(r)) {
    keep_failure(r.ax);
    clean_up_replacement();
    return false;
  }
  if (pending.replaces_old) {
    bool aside = false;
    for (unsigned number = 0; number < NAME_TRIES && !aside; ++number) {
      if (!numbered_name(pending.target, '~', number, pending.aside)) break;
      if (exists(pending.aside.text)) continue;
      pending.aside_taken = true;
      aside = rename_file(pending.target.text, pending.aside.text);
      if (!aside) pending.aside_taken = false;
      if (!aside && !exists(pending.aside.text)) break;
    }
    if (!aside) {
      keep_failure(FILE_EXISTS);
      clean_up_replacement();
      return false;
    }
  }
  bool placed = rename_file(pending.temporary.text, pending.target.text);
  if (!placed) keep_failure(ACCESS_DENIED);
  if (placed) pending.temporary_made = false;
  clean_up_replacement();
  return placed;
}

void OsFileSystem::discard_replacement(ReplacementHandle file, ReplacementReport&) {
  assert(file == replacement_);
  close_file(static_cast<std::uint16_t>(file));
  if (!stream_) clean_up_replacement();
  stream_ = false;
  replacement_ = ReplacementHandle::none;
}

// The temporary file's own name after `folder`, as DOS finds it.
bool OsFileSystem::replacement_is_in_folder([[maybe_unused]] ReplacementHandle file,
                                            PathView folder) {
  assert(file == replacement_);
  DosPath named;
  return !stream_ && make_dos_path(folder, named) &&
         append(named, pending.temporary.text + name_start(pending.temporary)) &&
         exists(named.text);
}

void OsFileSystem::keep_failure(unsigned long code) {
  failure_ = dos_reason(static_cast<std::uint16_t>(code));
}

namespace {

// Why the last failed write to standard output, and to standard error,
// failed.
std::string stream_failures[2];

std::uint16_t handle_of(StandardStream stream) {
  return stream == StandardStream::output ? STANDARD_OUTPUT : STANDARD_ERROR;
}

bool keep_stream_failure(StandardStream stream, std::uint16_t code) {
  stream_failures[stream == StandardStream::output ? 0 : 1] = dos_reason(code);
  return false;
}

bool write_standard_output(const void* bytes, std::size_t size) {
  std::uint16_t error;
  return write_handle(STANDARD_OUTPUT, bytes, size, error);
}

// What quibmake prints, collected.
BufferedWriter collected_output(write_standard_output);

// A DOS program's text lines end in CR LF, on the screen and in a file:
// each line feed goes out after a carriage return.
template <typename Write>
bool write_lines(const char* text, std::size_t size, Write write) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (text[k] != '\n') continue;
    if (!write(text + start, k - start) || !write("\r\n", 2)) return false;
    start = k + 1;
  }
  return write(text + start, size - start);
}

}  // namespace

void prepare_standard_streams() {
  Registers r;
  r.ax = 0x2523;
  r.dx = offset_of(reinterpret_cast<const void*>(&dos_break_handler));
  call_dos(r);
  r = Registers{};
  r.ax = 0x2524;
  r.dx = offset_of(reinterpret_cast<const void*>(&dos_critical_error_handler));
  call_dos(r);
}

FileSystem& system_files() {
  static OsFileSystem files;
  return files;
}

// The screen is a character device that DOS marks as the console's output.
bool is_terminal(StandardStream stream) {
  std::uint16_t device = device_information(handle_of(stream));
  return (device & IS_DEVICE) != 0 && (device & IS_CONSOLE_OUTPUT) != 0;
}

bool write_text(StandardStream stream, const char* text, std::size_t size) {
  return write_lines(text, size, [stream](const char* piece, std::size_t length) {
    return write_bytes(stream, piece, length);
  });
}

bool write_bytes(StandardStream stream, const void* bytes, std::size_t size) {
  std::uint16_t error;
  return write_handle(handle_of(stream), bytes, size, error) || keep_stream_failure(stream, error);
}

std::string stream_failure_reason(StandardStream stream) {
  return stream_failures[stream == StandardStream::output ? 0 : 1];
}

void collect_output(const char* text, std::size_t size) {
  write_lines(text, size, [](const char* piece, std::size_t length) {
    return collected_output.write(piece, length);
  });
}

void show_collected_output() { collected_output.flush(); }

// On the console DOS hands a read the whole line once Enter ends it: one
// read takes it all, and 0Ch empties what was typed ahead, so that none of
// it waits for the next program. Redirected, the wait takes one byte.
void wait_for_key() {
  show_collected_output();
  std::uint16_t device = device_information(STANDARD_INPUT);
  bool console = (device & IS_DEVICE) != 0 && (device & IS_CONSOLE_INPUT) != 0;
  unsigned char line[CONSOLE_LINE_SIZE];
  Registers r;
  r.ax = 0x3F00;
  r.bx = STANDARD_INPUT;
  r.cx = console ? CONSOLE_LINE_SIZE : 1;
  r.dx = offset_of(line);
  call_dos(r);
  if (console) {
    r = Registers{};
    r.ax = 0x0C00;
    call_dos(r);
  }
}

#ifdef QUIBMAKE_CALL_LOG
void open_call_log(const char* path) {
  Registers r;
  r.ax = 0x3C00;
  r.dx = offset_of(path);
  if (int21(r)) call_log = r.ax;
}
#endif

void dos_exit(int status) {
  Registers r;
  r.ax = static_cast<std::uint16_t>(0x4C00 | (status & 0xFF));
  call_dos(r);
  for (;;) {
  }
}

void dos_fail(const char* text) {
  std::uint16_t error;
  write_handle(STANDARD_ERROR, text, std::strlen(text), error);
  dos_exit(0x7F);
}

// Ctrl-C or Ctrl-Break: no temporary file outlives the run, and the old
// database is back at its name. A second Ctrl-C while this runs goes on
// with the cleaning.
void dos_break() {
  if (breaking) return;
  breaking = true;
  clean_up_replacement();
  dos_exit(1);
}
