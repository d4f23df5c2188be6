#include "os/os.h"

// Every call to Windows stands in this file. Paths reach it in UTF-16, as
// the user typed them, and go to the wide calls only.

#include <windows.h>

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "os/buffered_writer.h"
#include "os/windows_path.h"

namespace {

// UTF-8 of UTF-16 text, for the system's own words; a lone surrogate
// becomes U+FFFD.
std::string utf8_from_wide(const std::wstring& text) {
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &utf8[0], length, nullptr, nullptr);
  return utf8;
}

// What Windows reads in one call, and what the console takes in one write.
constexpr DWORD LARGEST_TRANSFER = 1 << 20;
constexpr std::size_t CONSOLE_PIECE = 4096;

// How many names the temporary file tries before the folder counts as one
// that takes no new file.
constexpr unsigned TEMPORARY_NAME_TRIES = 100;

// The temporary file under way, for the console's control handler, which
// Windows runs on a thread of its own at any moment (Ctrl-C, Ctrl-Break,
// the console closed, the user logging off). It is set, cleared and renamed
// only under the lock. The handler takes the lock and keeps it, so that
// nothing renames the temporary file after the handler has removed it.
// A critical section, which Windows XP has (slim locks came with Vista),
// set up before the handler is installed.
CRITICAL_SECTION temporary_lock;
const wchar_t* pending_temporary = nullptr;

class TemporaryLocked {
 public:
  TemporaryLocked() { EnterCriticalSection(&temporary_lock); }
  ~TemporaryLocked() { LeaveCriticalSection(&temporary_lock); }
  TemporaryLocked(const TemporaryLocked&) = delete;
  TemporaryLocked& operator=(const TemporaryLocked&) = delete;
};

// Removes the temporary file and lets Windows' own handling end the
// program. The temporary file is open with FILE_SHARE_DELETE, so that it
// can be removed while the conversion still writes it.
BOOL WINAPI remove_temporary_and_end(DWORD) {
  EnterCriticalSection(&temporary_lock);
  if (pending_temporary != nullptr) DeleteFileW(pending_temporary);
  return FALSE;
}

// The programs start on Windows XP SP3: the headers show only what XP has
// (_WIN32_WINNT, cmake/mingw-w64-i686.cmake), and what a later Windows
// added is looked up when the program starts, each with a fallback that XP
// has. A test build (QUIBMAKE_HIDE_LATER_FUNCTIONS) looks them up by names
// that no Windows has, so that the tests run the fallbacks too.
#ifdef QUIBMAKE_HIDE_LATER_FUNCTIONS
constexpr char LATER_FUNCTION_PREFIX[] = "Hidden";
#else
constexpr char LATER_FUNCTION_PREFIX[] = "";
#endif

// Vista's FILE_INFO_BY_HANDLE_CLASS values and structures, which the XP
// headers leave out; FILE_BASIC_INFO is laid out as ntdll's
// FILE_BASIC_INFORMATION.
constexpr int FILE_BASIC_INFO_CLASS = 0;
constexpr int FILE_ID_INFO_CLASS = 18;
struct FileBasicInfo {
  LARGE_INTEGER creation_time;
  LARGE_INTEGER last_access_time;
  LARGE_INTEGER last_write_time;
  LARGE_INTEGER change_time;
  DWORD file_attributes;
};
struct FileIdInfo {
  ULONGLONG volume_serial_number;
  BYTE file_id[16];
};
// ntdll's NtQueryInformationFile, in XP and since.
constexpr int FILE_BASIC_INFORMATION_CLASS = 4;
struct IoStatusBlock {
  union {
    LONG status;
    PVOID pointer;
  };
  ULONG_PTR information;
};

using FileInformationByHandle = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
using QueryInformationFile = LONG(WINAPI*)(HANDLE, IoStatusBlock*, PVOID, ULONG, int);
using ConsoleProcessList = DWORD(WINAPI*)(LPDWORD, DWORD);

// What the running Windows has of those: null where it has not.
struct LaterFunctions {
  // Vista.
  FileInformationByHandle get_file_information_by_handle_ex = nullptr;
  FileInformationByHandle set_file_information_by_handle = nullptr;
  // Microsoft names XP for it, ReactOS's export table marks it missing
  // in XP SP3: looked up too. Without it the console counts as shared.
  ConsoleProcessList get_console_process_list = nullptr;
  // The fallback for the change time, in every ntdll.
  QueryInformationFile nt_query_information_file = nullptr;
};
LaterFunctions later;

// GetProcAddress gives an untyped address of the function, whose type its
// documentation names; the address is copied into that type, as a cast
// between function types is one that the compiler warns of.
template <typename Function>
Function function_of(HMODULE module, const char* name) {
  FARPROC address = module != nullptr ? GetProcAddress(module, name) : nullptr;
  Function function;
  static_assert(sizeof function == sizeof address, "function pointers of one size");
  std::memcpy(&function, &address, sizeof function);
  return function;
}

template <typename Function>
Function later_function_of(HMODULE module, const char* name) {
  return function_of<Function>(module, (std::string(LATER_FUNCTION_PREFIX) + name).c_str());
}

void find_later_functions() {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  later.get_file_information_by_handle_ex =
      later_function_of<FileInformationByHandle>(kernel32, "GetFileInformationByHandleEx");
  later.set_file_information_by_handle =
      later_function_of<FileInformationByHandle>(kernel32, "SetFileInformationByHandle");
  later.get_console_process_list =
      function_of<ConsoleProcessList>(kernel32, "GetConsoleProcessList");
  later.nt_query_information_file =
      function_of<QueryInformationFile>(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile");
}

// The change time of the file open as `file`, which a write changes even
// where it keeps the size and the modification time. False where the system
// tells none.
bool change_time(HANDLE file, std::int64_t& changed) {
  FileBasicInfo basic;
  if (later.get_file_information_by_handle_ex != nullptr) {
    if (!later.get_file_information_by_handle_ex(file, FILE_BASIC_INFO_CLASS, &basic,
                                                  sizeof basic))
      return false;
  } else {
    IoStatusBlock status{};
    if (later.nt_query_information_file == nullptr ||
        later.nt_query_information_file(file, &status, &basic, sizeof basic,
                                        FILE_BASIC_INFORMATION_CLASS) < 0)
      return false;
  }
  changed = basic.change_time.QuadPart;
  return true;
}

// A reason of the program's own beside the system's error codes: the bit
// that Windows leaves to applications.
constexpr DWORD NOT_A_REGULAR_FILE = DWORD{1} << 29;

// The system's words for an error code, as Windows says them in the
// user's language, without the line end it puts after them.
std::string system_reason(DWORD code) {
  if (code == NOT_A_REGULAR_FILE) return "not a regular file";
  wchar_t* words = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  if (length == 0 || words == nullptr) return "error " + std::to_string(code);
  std::wstring text(words, words + length);
  LocalFree(words);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  return utf8_from_wide(text);
}

// Windows handles fit 32 bits on every Windows, the 64-bit ones included,
// so a HANDLE is its own handle of either kind; INVALID_HANDLE_VALUE is
// none.
static_assert(static_cast<long>(ReadingHandle::none) == -1 &&
                  static_cast<long>(ReplacementHandle::none) == -1,
              "INVALID_HANDLE_VALUE is -1");
HANDLE handle_of(ReadingHandle file) { return LongToHandle(static_cast<long>(file)); }
HANDLE handle_of(ReplacementHandle file) { return LongToHandle(static_cast<long>(file)); }
ReadingHandle reading_handle(HANDLE handle) {
  return static_cast<ReadingHandle>(HandleToLong(handle));
}
ReplacementHandle replacement_handle(HANDLE handle) {
  return static_cast<ReplacementHandle>(HandleToLong(handle));
}

// The full path that Windows makes of `path`: absolute, '\' separators,
// "." and ".." resolved, trailing dots and blanks of the name dropped.
// Empty where it makes none, as for an empty path.
std::wstring full_path_of(PathView path) {
  std::wstring name(path);
  if (name.empty()) return {};
  DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  DWORD length = GetFullPathNameW(name.c_str(), needed, &full[0], nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

// The path that the file calls are given for `path`, or false where
// Windows takes it for a device, tested before it is opened: opening AUX
// can wait for ever, and under "\\?\" aux.txt would be an ordinary file.
bool file_path(PathView path, std::wstring& system_path) {
  std::wstring full = full_path_of(path);
  if (full.empty() || is_device_path(full)) return false;
  system_path = extended_length_path(full);
  return true;
}

// A file is known by its volume and its number on it, whatever case, short
// name or link spells its path. The 128-bit file ID where the system has
// it (on ReFS the 64-bit index is not unique), else the 64-bit index.
bool identify_handle(HANDLE file, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return false;
  identity = FileIdentity{};
  identity.volume = information.dwVolumeSerialNumber;
  identity.index_low = (std::uint64_t{information.nFileIndexHigh} << 32) |
                       information.nFileIndexLow;
  FileIdInfo id;
  if (later.get_file_information_by_handle_ex != nullptr &&
      later.get_file_information_by_handle_ex(file, FILE_ID_INFO_CLASS, &id, sizeof id)) {
    identity.volume = id.volume_serial_number;
    std::memcpy(&identity.index_low, id.file_id, 8);
    std::memcpy(&identity.index_high, id.file_id + 8, 8);
  }
  identity.size = (std::uint64_t{information.nFileSizeHigh} << 32) |
                  information.nFileSizeLow;
  identity.modified = static_cast<std::int64_t>(
      (std::uint64_t{information.ftLastWriteTime.dwHighDateTime} << 32) |
      information.ftLastWriteTime.dwLowDateTime);
  change_time(file, identity.changed);
  return true;
}

// A file on a disk, not a folder: no console, pipe, printer or serial port.
bool is_regular_file(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileType(file) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(file, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether what stands at `target` may be replaced: nothing, a file that may
// be written, or a link to a file, which is replaced itself and not written
// through. A read-only file would be replaced by the rename without a
// word, so it is refused here, as opening it for writing would be.
// The attributes of the file it replaces that the new database keeps: a
// hidden file stays hidden, a system file a system file.
constexpr DWORD KEPT_ATTRIBUTES = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// False with the reason in GetLastError(). `kept`: the attributes that the
// new file takes from the one it replaces.
bool can_replace(const std::wstring& target, DWORD& kept) {
  kept = 0;
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  kept = attributes & KEPT_ATTRIBUTES;
  return true;
}

// Gives the file open as `file`, whose path is `path`, exactly the
// attributes `attributes`; the times stay as they are. Without Vista's call
// on the open file, by its path: the attributes are no data, so no sharing
// mode of the open file stands in the way.
bool set_attributes(HANDLE file, const std::wstring& path, DWORD attributes) {
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  if (later.set_file_information_by_handle == nullptr)
    return SetFileAttributesW(path.c_str(), attributes) != 0;
  FileBasicInfo basic{};
  basic.file_attributes = attributes;
  return later.set_file_information_by_handle(file, FILE_BASIC_INFO_CLASS, &basic,
                                              sizeof basic) != 0;
}

// Writes UTF-16 to the console, which shows every character that its font
// has, whatever the code pages. False, with the reason in GetLastError(),
// when the console took not all of it.
bool write_console(HANDLE console, const wchar_t* text, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    std::size_t piece = size - done;
    if (piece > CONSOLE_PIECE) {
      piece = CONSOLE_PIECE;
      // A character past the basic plane is not cut in two.
      if (IS_HIGH_SURROGATE(text[done + piece - 1])) --piece;
    }
    DWORD written = 0;
    if (!WriteConsoleW(console, text + done, static_cast<DWORD>(piece), &written,
                       nullptr))
      return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    done += written;
  }
  return true;
}

bool write_console(HANDLE console, const std::wstring& text) {
  return write_console(console, text.data(), text.size());
}

// Console text from characters, each line feed after a carriage return, as
// every text of a Windows console program ends its lines.
template <typename Character>
std::wstring console_line(const Character* characters, std::size_t size) {
  std::wstring text;
  text.reserve(size);
  for (std::size_t k = 0; k < size; ++k) {
    if (characters[k] == '\n') text += L'\r';
    text += static_cast<wchar_t>(static_cast<std::make_unsigned_t<Character>>(characters[k]));
  }
  return text;
}

// UTF-16 of the UTF-8 that the program's own texts are, paths in messages
// included.
std::wstring wide_from_utf8(const char* text, std::size_t size) {
  if (size == 0) return {};
  int length = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(size), &wide[0], length);
  return wide;
}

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
  // Keeps the system's words for an error code of GetLastError() for
  // failure_reason().
  void keep_failure(unsigned long code);

  std::string failure_;
  // The one replacement under way: its handle, the path it takes the place
  // of, and its own temporary path.
  ReplacementHandle replacement_ = ReplacementHandle::none;
  Path target_;
  Path temporary_;
  // The attributes of the file it replaces that the new database keeps
  // (hidden, system).
  unsigned long kept_attributes_ = 0;
};

// Hands every byte to the system, or is false with the reason in
// GetLastError().
bool write_to_system(HANDLE file, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    DWORD piece = size > LARGEST_TRANSFER ? LARGEST_TRANSFER : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file, next, piece, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    next += written;
    size -= written;
  }
  return true;
}

}  // namespace

ReadingHandle OsFileSystem::open_for_reading(PathView path) {
  std::wstring name;
  if (!file_path(path, name)) {
    keep_failure(path.empty() ? ERROR_PATH_NOT_FOUND : NOT_A_REGULAR_FILE);
    return ReadingHandle::none;
  }
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    keep_failure(GetLastError());
    return ReadingHandle::none;
  }
  if (!is_regular_file(file)) {
    keep_failure(NOT_A_REGULAR_FILE);
    CloseHandle(file);
    return ReadingHandle::none;
  }
  return reading_handle(file);
}

long OsFileSystem::read_block(ReadingHandle file, unsigned char* block, std::size_t capacity) {
  DWORD piece = capacity > LARGEST_TRANSFER ? LARGEST_TRANSFER : static_cast<DWORD>(capacity);
  DWORD got = 0;
  if (!ReadFile(handle_of(file), block, piece, &got, nullptr)) {
    keep_failure(GetLastError());
    return READ_FAILED;
  }
  return static_cast<long>(got);
}

bool OsFileSystem::seek(ReadingHandle file, std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
    keep_failure(ERROR_NEGATIVE_SEEK);
    return false;
  }
  if (!SetFilePointerEx(handle_of(file), to, nullptr, FILE_BEGIN)) {
    keep_failure(GetLastError());
    return false;
  }
  return true;
}

bool OsFileSystem::identify(ReadingHandle file, FileIdentity& identity) {
  return identify_handle(handle_of(file), identity);
}

namespace {

// The identity of what `path` names, a file or a folder. Attributes only:
// no sharing mode of another program stands in the way.
bool identify_path(PathView path, FileIdentity& identity) {
  std::wstring name;
  if (!file_path(path, name)) return false;
  HANDLE named = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  bool known = identify_handle(named, identity);
  CloseHandle(named);
  return known;
}

bool same_index(const FileIdentity& first, const FileIdentity& second) {
  return first.volume == second.volume && first.index_high == second.index_high &&
         first.index_low == second.index_low;
}

}  // namespace

bool OsFileSystem::is_same_file(ReadingHandle file, PathView path) {
  FileIdentity open_file;
  FileIdentity named_file;
  return identify_handle(handle_of(file), open_file) && identify_path(path, named_file) &&
         same_index(open_file, named_file);
}

bool OsFileSystem::is_same_folder(PathView first, PathView second) {
  FileIdentity first_folder;
  FileIdentity second_folder;
  return identify_path(first.empty() ? PathView(L".") : first, first_folder) &&
         identify_path(second.empty() ? PathView(L".") : second, second_folder) &&
         same_index(first_folder, second_folder);
}

void OsFileSystem::close(ReadingHandle file) { CloseHandle(handle_of(file)); }

// Windows names its devices (CON, NUL) by name, and they are refused as
// such, also as quibdump's output.
ReplacementHandle OsFileSystem::create_replacement(PathView path, DeviceOutput,
                                                   ReplacementReport&) {
  assert(replacement_ == ReplacementHandle::none && "one replacement at a time");
  std::wstring full = full_path_of(path);
  if (full.empty() || is_device_path(full)) {
    keep_failure(full.empty() ? ERROR_PATH_NOT_FOUND : NOT_A_REGULAR_FILE);
    return ReplacementHandle::none;
  }
  Path target = extended_length_path(full);
  DWORD kept;
  if (!can_replace(target, kept)) {
    keep_failure(GetLastError());
    return ReplacementHandle::none;
  }

  // A short name of its own in the database's folder, whatever the
  // database is called, so that the rename stays on one volume. Creating
  // it only where no file of that name stands makes it unique.
  std::wstring folder = full.substr(0, full.rfind(L'\\') + 1);
  std::wstring stem = folder + L".quibmake-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  HANDLE file = INVALID_HANDLE_VALUE;
  {
    TemporaryLocked locked;
    for (unsigned attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
      std::wstring temporary = extended_length_path(stem + std::to_wstring(attempt));
      // Hidden until it takes the database's place: Explorer shows no
      // half-written file, nor one that a power cut left behind.
      file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | kept, nullptr);
      if (file != INVALID_HANDLE_VALUE) {
        temporary_ = std::move(temporary);
        pending_temporary = temporary_.c_str();
        break;
      }
      if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    keep_failure(GetLastError());
    return ReplacementHandle::none;
  }
  replacement_ = replacement_handle(file);
  kept_attributes_ = kept;
  target_ = std::move(target);
  return replacement_;
}

bool OsFileSystem::write(ReplacementHandle file, const void* bytes, std::size_t size) {
  assert(file == replacement_);
  if (write_to_system(handle_of(file), bytes, size)) return true;
  keep_failure(GetLastError());
  return false;
}

bool OsFileSystem::commit_replacement(ReplacementHandle file, ReplacementReport&) {
  assert(file == replacement_);
  HANDLE handle = handle_of(file);
  DWORD failure = ERROR_SUCCESS;
  if (!set_attributes(handle, temporary_, kept_attributes_) || !FlushFileBuffers(handle))
    failure = GetLastError();
  if (!CloseHandle(handle) && failure == ERROR_SUCCESS) failure = GetLastError();
  {
    TemporaryLocked locked;
    // ReplaceFileW would fail where no database stands yet.
    if (failure == ERROR_SUCCESS &&
        !MoveFileExW(temporary_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      failure = GetLastError();
    bool renamed = failure == ERROR_SUCCESS;
    if (!renamed) {
      DeleteFileW(temporary_.c_str());
      keep_failure(failure);
    }
    pending_temporary = nullptr;
    replacement_ = ReplacementHandle::none;
    return renamed;
  }
}

void OsFileSystem::discard_replacement(ReplacementHandle file, ReplacementReport&) {
  assert(file == replacement_);
  CloseHandle(handle_of(file));
  TemporaryLocked locked;
  DeleteFileW(temporary_.c_str());
  pending_temporary = nullptr;
  replacement_ = ReplacementHandle::none;
}

bool OsFileSystem::replacement_is_in_folder(ReplacementHandle file, PathView folder) {
  if (file != replacement_) return false;
  std::wstring name;
  if (!file_path(Path(folder) + temporary_.substr(temporary_.rfind(L'\\') + 1), name))
    return false;
  DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void OsFileSystem::keep_failure(unsigned long code) {
  failure_ = system_reason(static_cast<DWORD>(code));
}

namespace {

// A stream that the program was started without has no handle.
bool has_no_handle(DWORD which) {
  HANDLE stream = GetStdHandle(which);
  return stream == nullptr || stream == INVALID_HANDLE_VALUE;
}

// A drive with no disk in it is a file that cannot be opened, not a
// dialog box that waits for the user.
void take_missing_disks_as_results() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void catch_ending_events() { SetConsoleCtrlHandler(remove_temporary_and_end, TRUE); }

// The streams that the program was started without: every write to one of
// them fails.
bool output_closed = false;
bool error_closed = false;

// Why the last failed write to standard output, and to standard error,
// failed.
std::string stream_failures[2];

DWORD handle_name(StandardStream stream) {
  return stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

bool was_closed(StandardStream stream) {
  return (stream == StandardStream::output ? output_closed : error_closed) ||
         has_no_handle(handle_name(stream));
}

// A console is known by its mode; the null device and a serial port are
// character devices too, and are no console.
bool is_console(HANDLE file) {
  DWORD mode;
  return file != nullptr && file != INVALID_HANDLE_VALUE && GetConsoleMode(file, &mode) != 0;
}

bool keep_stream_failure(StandardStream stream, DWORD code) {
  stream_failures[stream == StandardStream::output ? 0 : 1] = system_reason(code);
  return false;
}

bool write_standard_output(const void* bytes, std::size_t size) {
  return write_to_system(GetStdHandle(STD_OUTPUT_HANDLE), bytes, size);
}

// UTF-16 of text that is ASCII or UTF-8, added to `wide`.
void append_wide(std::wstring& wide, const char* text, std::size_t size) {
  std::size_t k = 0;
  while (k < size && static_cast<unsigned char>(text[k]) < 0x80) wide += static_cast<wchar_t>(text[k++]);
  if (k < size) wide += wide_from_utf8(text + k, size - k);
}

// Standard output as quibmake prints to it. On a console the texts are
// collected as the UTF-16 that WriteConsoleW takes, each line feed after a
// carriage return, at most CONSOLE_TEXT_SIZE characters for one write;
// elsewhere as bytes, each line feed after a carriage return too.
class CollectedOutput {
 public:
  void start() { console_ = is_console(GetStdHandle(STD_OUTPUT_HANDLE)); }
  void write(const char* text, std::size_t size);
  void flush() {
    show_collected(true);
    writer_.flush();
  }

 private:
  static constexpr std::size_t CONSOLE_TEXT_SIZE = 4096;

  void show(const wchar_t* characters, std::size_t size);
  void show_collected(bool whole);

  bool console_ = false;
  BufferedWriter writer_{write_standard_output};
  std::size_t console_used_ = 0;
  wchar_t console_text_[CONSOLE_TEXT_SIZE];
};

void CollectedOutput::write(const char* text, std::size_t size) {
  if (console_) {
    std::wstring wide;
    append_wide(wide, text, size);
    return show(wide.data(), wide.size());
  }
  std::size_t start = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (text[k] != '\n') continue;
    writer_.write(text + start, k - start);
    writer_.write("\r\n", 2);
    start = k + 1;
  }
  writer_.write(text + start, size - start);
}

// The collected text goes to the console whenever the block fills up.
void CollectedOutput::show(const wchar_t* characters, std::size_t size) {
  for (std::size_t k = 0; k < size; ++k) {
    if (CONSOLE_TEXT_SIZE - console_used_ < 2) show_collected(false);
    if (characters[k] == L'\n') console_text_[console_used_++] = L'\r';
    console_text_[console_used_++] = characters[k];
  }
}

// Writes the collected console text out. Unless `whole`, a character past
// the basic plane is not cut in two: its first half waits for the second.
void CollectedOutput::show_collected(bool whole) {
  std::size_t shown = console_used_;
  if (!whole && shown > 0 && IS_HIGH_SURROGATE(console_text_[shown - 1])) --shown;
  // Nobody is left to tell when standard output itself cannot be written.
  if (shown > 0) write_console(GetStdHandle(STD_OUTPUT_HANDLE), console_text_, shown);
  std::size_t kept = console_used_ - shown;
  if (kept > 0) console_text_[0] = console_text_[shown];
  console_used_ = kept;
}

// What quibmake prints, collected.
CollectedOutput collected_output;

}  // namespace

void prepare_standard_streams() {
  find_later_functions();
  take_missing_disks_as_results();
  InitializeCriticalSection(&temporary_lock);
  catch_ending_events();
  output_closed = has_no_handle(STD_OUTPUT_HANDLE);
  error_closed = has_no_handle(STD_ERROR_HANDLE);
  collected_output.start();
}

FileSystem& system_files() {
  static OsFileSystem files;
  return files;
}

bool is_terminal(StandardStream stream) {
  return !was_closed(stream) && is_console(GetStdHandle(handle_name(stream)));
}

bool write_text(StandardStream stream, const char* text, std::size_t size) {
  if (was_closed(stream)) return keep_stream_failure(stream, ERROR_INVALID_HANDLE);
  HANDLE file = GetStdHandle(handle_name(stream));
  if (is_console(file)) {
    std::wstring wide;
    append_wide(wide, text, size);
    return write_console(file, console_line(wide.data(), wide.size())) ||
           keep_stream_failure(stream, GetLastError());
  }
  std::string lines;
  lines.reserve(size + size / 16);
  for (std::size_t k = 0; k < size; ++k) {
    if (text[k] == '\n') lines += '\r';
    lines += text[k];
  }
  return write_to_system(file, lines.data(), lines.size()) ||
         keep_stream_failure(stream, GetLastError());
}

bool write_bytes(StandardStream stream, const void* bytes, std::size_t size) {
  if (was_closed(stream)) return keep_stream_failure(stream, ERROR_INVALID_HANDLE);
  return write_to_system(GetStdHandle(handle_name(stream)), bytes, size) ||
         keep_stream_failure(stream, GetLastError());
}

std::string stream_failure_reason(StandardStream stream) {
  return stream_failures[stream == StandardStream::output ? 0 : 1];
}

void collect_output(const char* text, std::size_t size) { collected_output.write(text, size); }

void show_collected_output() { collected_output.flush(); }

void wait_for_key() {
  show_collected_output();
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
  char key;
  DWORD got;
  if (!ReadFile(input, &key, 1, &got, nullptr)) return;
  // The rest of the line, and anything typed after it, would reach cmd as
  // a command once the program ends: "yes" then Enter would run "es". Only
  // now, after the read: what was typed ahead, an end of input included,
  // must still end the wait. In line mode the console has the whole line
  // once the read returns, so reading on to its line feed never waits; the
  // input buffer holds what was typed after it.
  DWORD mode;
  if (!GetConsoleMode(input, &mode)) return;
  while ((mode & ENABLE_LINE_INPUT) != 0 && got == 1 && key != '\n') {
    if (!ReadFile(input, &key, 1, &got, nullptr)) break;
  }
  FlushConsoleInputBuffer(input);
}

bool console_is_own() {
  if (later.get_console_process_list == nullptr || !is_console(GetStdHandle(STD_INPUT_HANDLE)) ||
      !is_console(GetStdHandle(STD_OUTPUT_HANDLE)))
    return false;
  // The count of processes on the console, this one among them; past the
  // list's size only the count is told.
  DWORD processes[2];
  return later.get_console_process_list(processes, 2) == 1;
}

bool path_is_free(PathView path) {
  std::wstring name;
  if (!file_path(path, name)) return false;
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  return GetLastError() == ERROR_FILE_NOT_FOUND;
}
