#include "app/platform.h"

// Every call to the operating system stands in this file.

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef O_BINARY
constexpr int BINARY = O_BINARY;
#else
constexpr int BINARY = 0;
#endif

constexpr int STANDARD_INPUT = 0;
constexpr int STANDARD_OUTPUT = 1;
constexpr int STANDARD_ERROR = 2;

bool write_all(int fd, const void* bytes, std::size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    auto written = ::write(fd, next, static_cast<unsigned>(size));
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

FileHandle OsFileSystem::open_for_reading(const char* path) {
  int fd;
  do {
    fd = ::open(path, O_RDONLY | BINARY);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? NO_FILE : fd;
}

long OsFileSystem::read_block(FileHandle file, unsigned char* block,
                              std::size_t capacity) {
  for (;;) {
    auto got = ::read(file, block, static_cast<unsigned>(capacity));
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return READ_FAILED;
  }
}

bool OsFileSystem::is_directory(FileHandle file) {
  struct stat status;
  return ::fstat(file, &status) == 0 && S_ISDIR(status.st_mode);
}

#ifdef _WIN32

// Windows numbers no inodes; a file is known by its volume and its index
// on it, whatever case, short name or link spells its path.
bool OsFileSystem::is_same_file(FileHandle file, const char* path) {
  BY_HANDLE_FILE_INFORMATION open_file;
  BY_HANDLE_FILE_INFORMATION named_file;
  HANDLE open_handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
  if (open_handle == INVALID_HANDLE_VALUE ||
      !GetFileInformationByHandle(open_handle, &open_file))
    return false;
  HANDLE named = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(named, &named_file) != 0;
  CloseHandle(named);
  return known && open_file.dwVolumeSerialNumber == named_file.dwVolumeSerialNumber &&
         open_file.nFileIndexHigh == named_file.nFileIndexHigh &&
         open_file.nFileIndexLow == named_file.nFileIndexLow;
}

#else

bool OsFileSystem::is_same_file(FileHandle file, const char* path) {
  struct stat open_file;
  struct stat named_file;
  if (::fstat(file, &open_file) != 0 || ::stat(path, &named_file) != 0)
    return false;
  return open_file.st_dev == named_file.st_dev &&
         open_file.st_ino == named_file.st_ino;
}

#endif

FileHandle OsFileSystem::create_for_writing(const char* path) {
  if (output_file_ != NO_FILE) return NO_FILE;  // one database at a time
  int fd;
  do {
    fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | BINARY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return NO_FILE;
  output_file_ = fd;
  output_failed_ = false;
  output_used_ = 0;
  return fd;
}

bool OsFileSystem::write(FileHandle file, const void* bytes, std::size_t size) {
  if (file != output_file_) return write_all(file, bytes, size);
  if (output_failed_) return false;
  if (size > OUTPUT_BUFFER_SIZE - output_used_) {
    if (!flush_output()) return false;
    if (size > OUTPUT_BUFFER_SIZE) {
      output_failed_ = !write_all(file, bytes, size);
      return !output_failed_;
    }
  }
  std::memcpy(output_ + output_used_, bytes, size);
  output_used_ += size;
  return true;
}

bool OsFileSystem::flush_output() {
  if (!output_failed_ && output_used_ > 0)
    output_failed_ = !write_all(output_file_, output_, output_used_);
  output_used_ = 0;
  return !output_failed_;
}

bool OsFileSystem::close(FileHandle file) {
  bool written = true;
  if (file == output_file_) {
    written = flush_output();
    output_file_ = NO_FILE;
  }
  return ::close(file) == 0 && written;
}

void prepare_standard_streams() {
#ifndef _WIN32
  // A closed stream is opened on the null device: otherwise the question
  // file or the database could be given its number, and the texts meant for
  // standard output would be written into the database.
  for (int stream = STANDARD_INPUT; stream <= STANDARD_ERROR; ++stream)
    if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDWR);
#endif
#ifdef SIGPIPE
  // A reader of standard output that goes away must not end the program
  // halfway through writing a database.
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

StandardOutput::StandardOutput() : immediate_(::isatty(STANDARD_OUTPUT) != 0) {}

void StandardOutput::write(const char* text, std::size_t size) {
  if (size > BUFFER_SIZE - used_) {
    flush();
    if (size > BUFFER_SIZE) {
      write_all(STANDARD_OUTPUT, text, size);
      return;
    }
  }
  std::memcpy(buffer_ + used_, text, size);
  used_ += size;
  if (immediate_) flush();
}

void StandardOutput::flush() {
  // Nobody is left to tell when standard output itself cannot be written.
  write_all(STANDARD_OUTPUT, buffer_, used_);
  used_ = 0;
}

void wait_for_key() {
  char key;
  while (::read(STANDARD_INPUT, &key, 1) < 0 && errno == EINTR) {
  }
}
