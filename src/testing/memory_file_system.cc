/*
 * Acts as a file system over the public maps, with a handle being an index into open_files_.
 * Entries there are marked closed but not removed, so a handle number is not used twice. Opening,
 * reading, writing and closing raise their counters before anything can fail, which lets a test
 * aim a failure at a call by its number. Content is looked up by path at each read or write, so a
 * change to the map shows through handles already open.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cstring>

// Follows a single link: a target that is itself a link's name is not resolved further.
std::string MemoryFileSystem::resolve(const std::string& path) const {
  auto link = links.find(path);
  return link == links.end() ? path : link->second;
}

// The pointer leads into the vector, so it must not be kept across an opening, which may move the
// entries.
MemoryFileSystem::OpenFile* MemoryFileSystem::find(FileHandle file) {
  if (file < 0 || static_cast<std::size_t>(file) >= open_files_.size())
    return nullptr;
  OpenFile& open_file = open_files_[static_cast<std::size_t>(file)];
  return open_file.open ? &open_file : nullptr;
}

int MemoryFileSystem::files_open() const {
  return static_cast<int>(std::count_if(
      open_files_.begin(), open_files_.end(),
      [](const OpenFile& file) { return file.open; }));
}

FileHandle MemoryFileSystem::open_for_reading(const char* path) {
  ++opens_for_reading;
  // Running ahead of the lookup, the hook can still add, change or remove the very file this call
  // opens.
  if (before_open_for_reading) before_open_for_reading(opens_for_reading);
  if (opens_for_reading == failing_open_for_reading) return NO_FILE;
  std::string name = resolve(path);
  if (files.count(name) == 0 && directories.count(name) == 0) return NO_FILE;
  open_files_.push_back(OpenFile{name});
  return static_cast<FileHandle>(open_files_.size() - 1);
}

long MemoryFileSystem::read_block(FileHandle file, unsigned char* block,
                                  std::size_t capacity) {
  ++reads;
  OpenFile* open_file = find(file);
  if (open_file == nullptr || reads == failing_read) return READ_FAILED;
  auto content = files.find(open_file->path);
  if (content == files.end()) return READ_FAILED;
  const std::string& bytes = content->second;
  // The file may have shrunk since the last read; a plain subtraction would then wrap to a huge
  // size.
  std::size_t left = open_file->position < bytes.size()
                         ? bytes.size() - open_file->position
                         : 0;
  // With 10 bytes, a capacity of 8 and a read_limit of 3, successive calls return 3, 3, 3, 1 and
  // then 0 at the end.
  std::size_t size = std::min({left, capacity, read_limit});
  std::memcpy(block, bytes.data() + open_file->position, size);
  open_file->position += size;
  return static_cast<long>(size);
}

bool MemoryFileSystem::is_directory(FileHandle file) {
  OpenFile* open_file = find(file);
  return open_file != nullptr && directories.count(open_file->path) != 0;
}

bool MemoryFileSystem::is_same_file(FileHandle file, const char* path) {
  OpenFile* open_file = find(file);
  return open_file != nullptr && open_file->path == resolve(path);
}

FileHandle MemoryFileSystem::create_for_writing(const char* path) {
  ++creates;
  std::string name = resolve(path);
  if (creates == failing_create || directories.count(name) != 0) return NO_FILE;
  files[name].clear();
  open_files_.push_back(OpenFile{name});
  return static_cast<FileHandle>(open_files_.size() - 1);
}

bool MemoryFileSystem::write(FileHandle file, const void* bytes,
                             std::size_t size) {
  ++writes;
  OpenFile* open_file = find(file);
  if (open_file == nullptr || writes == failing_write) return false;
  // Writing goes to the end of the content, whatever the handle's position.
  files[open_file->path].append(static_cast<const char*>(bytes), size);
  return true;
}

bool MemoryFileSystem::close(FileHandle file) {
  ++closes;
  OpenFile* open_file = find(file);
  if (open_file == nullptr) return false;
  // Marked before the result is decided, so a close made to fail still gives up the handle, and
  // files_open no longer counts it.
  open_file->open = false;
  return closes != failing_close;
}
