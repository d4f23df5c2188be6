#ifndef QUIBMAKE_OS_OS_H
#define QUIBMAKE_OS_OS_H

#include <cstddef>
#include <cstring>
#include <string>

#include "io/console.h"
#include "io/file_system.h"

// The program's files and console on the operating system. Every call to
// the system stands in os_posix.cc or os_windows.cc.

// A file of the system: a descriptor on POSIX systems, a HANDLE on Windows.
#ifdef _WIN32
using NativeFile = void*;
#else
using NativeFile = int;
#endif

// Hands every byte to the system, or is false.
bool write_to_system(NativeFile file, const void* bytes, std::size_t size);

// Bytes collected in one fixed block and handed to the system when it
// fills or when asked, and large writes handed on as they come: the
// database file and standard output both go through one of these.
class BufferedWriter {
 public:
  BufferedWriter() = default;
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  void start(NativeFile file);
  // False once any write to the file has failed. Defined below, inline:
  // it runs for every text the console prints.
  bool write(const void* bytes, std::size_t size);
  bool flush();

 private:
  static constexpr std::size_t BUFFER_SIZE = 64 * 1024;
  // A page: smaller writes are collected.
  static constexpr std::size_t LARGE_WRITE = 4 * 1024;

  bool write_after_flush(const void* bytes, std::size_t size);

  NativeFile file_{};
  bool failed_ = false;
  std::size_t used_ = 0;
  unsigned char buffer_[BUFFER_SIZE];
};

inline bool BufferedWriter::write(const void* bytes, std::size_t size) {
  if (size >= LARGE_WRITE || size > BUFFER_SIZE - used_) return write_after_flush(bytes, size);
  std::memcpy(buffer_ + used_, bytes, size);
  used_ += size;
  return !failed_;
}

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
  // Keeps the system's words for an error code of the system (errno, or
  // GetLastError() on Windows) for failure_reason().
  void keep_failure(unsigned long code);

  std::string failure_;
  // The one replacement under way: its handle, the path it takes the place
  // of, and its own temporary path.
  ReplacementHandle replacement_ = ReplacementHandle::none;
  Path target_;
  Path temporary_;
  BufferedWriter database_;
};

// Standard output. On a terminal (a console on Windows) each text is shown
// the moment it is printed, and the bytes of paths and names are shown so
// that none of them steers the screen; elsewhere texts are collected and
// every byte goes out as it stands.
class StandardOutput final : public Console {
 public:
  StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void write(const char* text, std::size_t size) override;
  void write_path(PathView path) override;
  void write_name(const unsigned char* bytes, std::size_t size) override;
  bool shows_each_text_at_once() const override { return terminal_; }
  void flush();

 private:
  bool terminal_;
  BufferedWriter writer_;
};

// Which standard streams were closed when the program started.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Runs first: makes sure no file the program opens takes the place of a
// closed standard stream (it is opened on the null device), that standard
// output going away does not end the program, and that an interrupted run
// leaves no temporary file. Tells which streams were closed.
ClosedStreams prepare_standard_streams();

// Standard output or standard error as quibdump writes them: every write
// goes to the system at once, so that a failure shows in its result.
class StandardStream {
 public:
  enum class Which { output, error };
  // `closed`: the stream was closed when the program started; every write
  // to it fails.
  StandardStream(Which which, bool closed);
  StandardStream(const StandardStream&) = delete;
  StandardStream& operator=(const StandardStream&) = delete;

  // The program's own texts, whose lines end as a console program's do
  // on the system: CR LF on Windows.
  bool write_text(const char* text, std::size_t size);
  // Bytes from a file: on a terminal (a console on Windows) shown by the
  // display rule, so that none of them steers the screen; elsewhere every
  // byte as it stands.
  bool write_shown(const unsigned char* bytes, std::size_t size);
  // Why the last write that failed did fail, in the system's own words.
  std::string failure_reason() const { return failure_; }

 private:
  bool keep_failure(unsigned long code);

  NativeFile file_{};
  bool closed_;
  bool terminal_ = false;
  std::string failure_;
};

// Takes one character from standard input, or returns at once when there
// is none to come.
void wait_for_key();

#endif
