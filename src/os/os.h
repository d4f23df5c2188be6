#ifndef QUIBMAKE_OS_OS_H
#define QUIBMAKE_OS_OS_H

#include <cstddef>
#include <cstring>
#include <string>

#include "io/console.h"
#include "io/file_system.h"
#include "os/block_sizes.h"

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

// Standard output's one buffer: texts collected in a fixed block and
// handed to the system when it fills or when asked. A text larger than
// the block goes out on its own, after what was collected before it.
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
  static constexpr std::size_t BUFFER_SIZE = OUTPUT_BUFFER_SIZE;

  bool write_other(const void* bytes, std::size_t size);

  NativeFile file_{};
  bool failed_ = false;
  std::size_t used_ = 0;
  unsigned char buffer_[BUFFER_SIZE];
};

// Most texts are progress lines of a few bytes: two copies of a fixed size
// that overlap cost less than a call to memcpy, and the rest goes out of
// line.
inline bool BufferedWriter::write(const void* bytes, std::size_t size) {
  if (size < 4 || size > 16 || size > BUFFER_SIZE - used_) return write_other(bytes, size);
  unsigned char* to = buffer_ + used_;
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  if (size < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  }
  used_ += size;
  return !failed_;
}

class StandardOutput;

class OsFileSystem final : public FileSystem {
 public:
  // Where nothing is printed to a terminal while files are read.
  OsFileSystem() = default;
  // Each read_block first shows on the terminal what `console` collected,
  // since the read may wait for the disk.
  explicit OsFileSystem(StandardOutput& console) : console_(&console) {}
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
  StandardOutput* console_ = nullptr;
#ifdef _WIN32
  // The attributes of the file it replaces that the new database keeps
  // (hidden, system).
  unsigned long kept_attributes_ = 0;
#endif
};

// Standard output. Texts are collected; the bytes of paths and names are
// shown on a terminal (a console on Windows) so that none of them steers
// the screen, and elsewhere go out as they stand. On a terminal what was
// collected is written out before anything that may wait: each read of a
// file (OsFileSystem) and the wait for a key; so the screen is never behind
// and yet takes one write for many texts. Elsewhere it goes out when the
// buffer fills and at the wait.
class StandardOutput final : public Console {
 public:
  StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  void write(const char* text, std::size_t size) override;
  void write_path(PathView path) override;
  void write_name(const unsigned char* bytes, std::size_t size) override;

  // On a terminal, writes out what was collected; elsewhere nothing.
  void show_before_waiting() {
    if (terminal_) flush();
  }
  void flush();

 private:
  bool terminal_;
  BufferedWriter writer_;
#ifdef _WIN32
  // On a console, the texts are collected as the UTF-16 that WriteConsoleW
  // takes, each line feed after a carriage return, at most this many
  // characters for one write.
  static constexpr std::size_t CONSOLE_TEXT_SIZE = 4096;
  template <typename Character>
  void show(const Character* characters, std::size_t size);
  void show_collected(bool whole);
  std::size_t console_used_ = 0;
  wchar_t console_text_[CONSOLE_TEXT_SIZE];
#endif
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

  // The program's own texts in UTF-8, whose lines end as a console
  // program's do on the system: CR LF on Windows, where a console shows
  // them through WriteConsoleW.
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

// Shows everything that `console` collected, then takes one character
// from standard input, or returns at once when there is none to come.
void wait_for_key(StandardOutput& console);

#endif
