#ifndef QUIBMAKE_IO_MEMORY_FILE_SYSTEM_H
#define QUIBMAKE_IO_MEMORY_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "io/console.h"
#include "io/file_system.h"

// Files held in memory: the page converts in them, and the tests and the
// fuzzer use them to reach what the disk rarely does. Any call can be made
// to fail by its number, reads can be cut into small pieces, and hooks run
// before every opening for reading and every read, where a test can change
// the question file between or during the passes.
class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> directories;
  // Files that may not be replaced.
  std::set<std::string> read_only;
  // Further names for a file, as hard or symbolic links give. A replacement
  // takes the place of the link, not of the file it names.
  std::map<std::string, std::string> links;
  // When each file was last changed, in ticks of the disk's clock; a file
  // not named here was changed at tick 0. A disk keeps a file's times at a
  // coarse granularity and tells its state only by its size and those
  // times, so an edit that keeps the size within one tick goes unseen, on
  // disk as here. Changing `files` leaves the time as it is: a test whose
  // edit comes a tick later says so here.
  std::map<std::string, std::int64_t> modified;

  // Whether identify tells a file's identity. A file system that cannot
  // answers false, as the seam allows.
  bool tells_identities = true;

  // The most bytes one read_block hands over.
  std::size_t read_limit = static_cast<std::size_t>(-1);

  // The number, counted from 1, of the call of each kind that fails; 0 for
  // none.
  int failing_open_for_reading = 0;
  int failing_read = 0;
  int failing_create = 0;
  int failing_write = 0;
  int failing_commit = 0;
  int failing_identify = 0;
  int failing_seek = 0;
  // Whether a temporary file that is discarded, or whose commit failed,
  // stays where it is, as where the folder refuses its removal.
  bool removal_fails = false;
  // What every commit that takes the path's place reports it did not keep.
  std::vector<ReplacementShortfall> shortfalls;

  // Run before each open_for_reading and each read_block with its number,
  // counted from 1.
  std::function<void(int)> before_open_for_reading;
  std::function<void(int)> before_read;

  // How many calls of each kind were made.
  int opens_for_reading = 0;
  int reads = 0;
  int creates = 0;
  int writes = 0;
  int commits = 0;
  int discards = 0;
  int identifies = 0;
  int seeks = 0;

  // Files still open, replacements included.
  int files_open() const;

  ReadingHandle open_for_reading(PathView path) override;
  long read_block(ReadingHandle file, unsigned char* block,
                  std::size_t capacity) override;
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
  std::string failure_reason() const override;

  // The reasons this file system gives for its failures.
  static constexpr const char* INJECTED = "failed on purpose";
  static constexpr const char* NO_SUCH_FILE = "no such file";
  static constexpr const char* A_FOLDER = "a folder";
  static constexpr const char* READ_ONLY = "read-only";

 private:
  // Keeps `reason` for failure_reason() and gives back `result`.
  template <typename Result>
  Result fail(const char* reason, Result result) {
    failure_ = reason;
    return result;
  }
  struct OpenFile {
    std::string path;
    // For a replacement: the path whose place it takes.
    std::string target;
    bool replacement = false;
    std::size_t position = 0;
    bool open = true;
  };
  std::string resolve(const std::string& path) const;
  // Removes the temporary file of `open_file`, or tells in `report` that
  // it stays.
  void remove_temporary(const OpenFile& open_file, ReplacementReport& report);

  // Both kinds of handle number one list of files.
  OpenFile* find(long number, bool replacement);
  OpenFile* find(ReadingHandle file) { return find(static_cast<long>(file), false); }
  OpenFile* find(ReplacementHandle file) { return find(static_cast<long>(file), true); }
  long add(OpenFile file);
  bool replacement_under_way() const;

  std::vector<OpenFile> open_files_;
  std::string failure_;
};

// A console that keeps what is printed, every byte as it stands.
struct StringConsole final : Console {
  std::string text;
  void write(const char* bytes, std::size_t size) override {
    text.append(bytes, size);
  }
  void write_path(PathView path) override { text.append(path.begin(), path.end()); }
  void write_name(const unsigned char* bytes, std::size_t size) override {
    text.append(reinterpret_cast<const char*>(bytes), size);
  }
};

#endif
