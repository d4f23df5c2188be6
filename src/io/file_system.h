#ifndef QUIBMAKE_IO_FILE_SYSTEM_H
#define QUIBMAKE_IO_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/platform/platform.h"

// Every disk access of the conversion goes through this seam: the program
// runs on the operating system's files, the tests and the page on files in
// memory, which can also fail any call on purpose or change between the
// two passes.

// A path in the operating system's own form (PathChar, os/platform/platform.h):
// bytes on POSIX systems, UTF-16 on Windows. Nothing above the seam
// converts it.
using Path = std::basic_string<PathChar>;
using PathView = std::basic_string_view<PathChar>;

// A file open for reading, and the temporary file of a replacement: two
// kinds of handle, so that the compiler refuses one where the other is
// meant (closing a replacement would leave its temporary file behind).
enum class ReadingHandle : long { none = -1 };
enum class ReplacementHandle : long { none = -1 };

// What create_replacement does where the path names, through any links, a
// character device or a named pipe (/dev/null, a terminal, the pipe behind
// /dev/stdout) or, through a link, a file that a standard stream has open:
// refuse it, as a database's path must be a file, or write to it as a
// stream, as a shell's > does, where a file never takes its place.
enum class DeviceOutput { refused, written_as_stream };

// What read_block gives back when the read itself failed (not the end).
constexpr long READ_FAILED = -1;

// Which file an open handle reads and the state it is in. Two identities
// differ when the file was replaced or written between them, short of an
// edit that keeps the size within the file system's timestamp granularity.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index_high = 0;
  std::uint64_t index_low = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;

  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && index_high == other.index_high &&
           index_low == other.index_low && size == other.size &&
           modified == other.modified && changed == other.changed;
  }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// What a replacement that took its path's place did not keep of the old
// file, or could not make sure of. None of it grants anyone more than the
// old file did; each is told once the new file is in place.
enum class Shortfall {
  owner_not_kept,        // root could not give it the old owner and group
  group_not_kept,        // the runner could not give it the old group
  access_list_not_kept,  // its ACL
  attributes_not_kept,   // the old file's list of extended attributes
  attribute_not_kept,    // one extended attribute, named
  folder_not_flushed,    // a power cut can still take the new file back
};

struct ReplacementShortfall {
  Shortfall kind;
  // attribute_not_kept: the attribute's name, as the system gives it.
  std::string attribute;
  // The system's words for why.
  std::string reason;
};

// What a replacement tells besides whether it took its path's place,
// filled in as it goes by the calls that make, commit and discard it.
struct ReplacementReport {
  // The path was not replaced because what the new file must keep of the
  // old one, its ACL, could not be read.
  bool keeping_unreadable = false;
  // Told only where the new file took the path's place.
  std::vector<ReplacementShortfall> shortfalls;
  // A temporary file that could not be removed, as a path beside the
  // target's own spelling of its folder; empty where none is left.
  Path left_behind;
};

struct FileSystem {
  virtual ~FileSystem() = default;

  // Opens a regular file for reading. ReadingHandle::none for anything
  // else: a missing file, a folder, a pipe, a device. It never waits for a
  // writer.
  virtual ReadingHandle open_for_reading(PathView path) = 0;
  // The number of bytes read into `block`, 0 at the end, READ_FAILED.
  virtual long read_block(ReadingHandle file, unsigned char* block,
                          std::size_t capacity) = 0;
  // Makes the next read_block read from `offset` bytes into the file, for
  // a reader that takes a file's parts out of order (a zip archive's
  // directory is at its end). False when the system refused.
  virtual bool seek(ReadingHandle file, std::uint64_t offset) = 0;
  // False when the system cannot tell.
  virtual bool identify(ReadingHandle file, FileIdentity& identity) = 0;
  // Whether `path` names the very file that `file` has open, through a
  // link or a different spelling included. False when `path` does not exist.
  virtual bool is_same_file(ReadingHandle file, PathView path) = 0;
  // Whether the two folders are one, by their identity: each is the part of
  // a path before its file name, separator included; empty for the current
  // folder. False when either does not exist.
  virtual bool is_same_folder(PathView first, PathView second) = 0;
  virtual void close(ReadingHandle file) = 0;

  // The database is never written in place. Its new content goes to a
  // temporary file in the same folder, which then takes its place whole.
  // One replacement at most is under way at a time: create_replacement is
  // not called again until the one before has been committed or discarded.
  // The class Replacement (io/replacement.h) makes these calls; nothing
  // else does, so that no path leaves a temporary file behind.
  //
  // Creates that temporary file for `path`. ReplacementHandle::none when
  // `path` could not be replaced: a folder, a read-only file or something
  // other than a regular file or a symbolic link stands there, what the
  // new file must keep of the old one cannot be read, or the folder takes
  // no new file. `path` itself is not touched. Each of the calls that make,
  // commit and discard the replacement adds to `report`.
  virtual ReplacementHandle create_replacement(PathView path, DeviceOutput devices,
                                               ReplacementReport& report) = 0;
  // Hands the bytes on, unbuffered. False when not every byte could be
  // written, at the very call that could not write them.
  virtual bool write(ReplacementHandle file, const void* bytes, std::size_t size) = 0;
  // Flushes the temporary file to the disk and renames it over the path it
  // was created for, then flushes the folder. False when any step before
  // the rename failed: the temporary file is then removed, where it can
  // be, and the path untouched. Either way the handle is done with.
  virtual bool commit_replacement(ReplacementHandle file, ReplacementReport& report) = 0;
  // Closes and removes the temporary file; the path stays untouched.
  virtual void discard_replacement(ReplacementHandle file, ReplacementReport& report) = 0;
  // Whether the temporary file shows, by its name, in `folder` (the part of
  // a path before its file name, separator included; empty for the current
  // folder): then the replacement's folder and `folder` are one, however
  // they are spelt, also where the file system gives each spelling of a
  // folder an identity of its own (exFAT through FUSE). False for a stream.
  virtual bool replacement_is_in_folder(ReplacementHandle file, PathView folder) = 0;

  // Why the last call that failed did fail, in the system's own words
  // ("No such file or directory"), for a message that says so. The seam
  // only keeps the reason; whoever called it decides what to print.
  virtual std::string failure_reason() const = 0;
};

#endif
