#include "io/memory_file_system.h"

#include <algorithm>
#include <cassert>
#include <cstring>

std::string MemoryFileSystem::resolve(const std::string& path) const {
  auto link = links.find(path);
  return link == links.end() ? path : link->second;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::find(long number, bool replacement) {
  if (number < 0 || static_cast<std::size_t>(number) >= open_files_.size())
    return nullptr;
  OpenFile& open_file = open_files_[static_cast<std::size_t>(number)];
  return open_file.open && open_file.replacement == replacement ? &open_file : nullptr;
}

long MemoryFileSystem::add(OpenFile file) {
  open_files_.push_back(std::move(file));
  return static_cast<long>(open_files_.size() - 1);
}

bool MemoryFileSystem::replacement_under_way() const {
  return std::any_of(open_files_.begin(), open_files_.end(),
                     [](const OpenFile& file) { return file.open && file.replacement; });
}

int MemoryFileSystem::files_open() const {
  return static_cast<int>(std::count_if(
      open_files_.begin(), open_files_.end(),
      [](const OpenFile& file) { return file.open; }));
}

std::string MemoryFileSystem::failure_reason() const { return failure_; }

ReadingHandle MemoryFileSystem::open_for_reading(PathView path) {
  ++opens_for_reading;
  if (before_open_for_reading) before_open_for_reading(opens_for_reading);
  if (opens_for_reading == failing_open_for_reading) return fail(INJECTED, ReadingHandle::none);
  std::string name = resolve(std::string(path.begin(), path.end()));
  if (files.count(name) == 0) return fail(NO_SUCH_FILE, ReadingHandle::none);
  return static_cast<ReadingHandle>(add(OpenFile{name, {}}));
}

long MemoryFileSystem::read_block(ReadingHandle file, unsigned char* block,
                                  std::size_t capacity) {
  ++reads;
  if (before_read) before_read(reads);
  OpenFile* open_file = find(file);
  if (open_file == nullptr || reads == failing_read) return fail(INJECTED, READ_FAILED);
  auto content = files.find(open_file->path);
  if (content == files.end()) return fail(NO_SUCH_FILE, READ_FAILED);
  const std::string& bytes = content->second;
  std::size_t left = open_file->position < bytes.size()
                         ? bytes.size() - open_file->position
                         : 0;
  std::size_t size = std::min({left, capacity, read_limit});
  if (size > 0) std::memcpy(block, bytes.data() + open_file->position, size);
  open_file->position += size;
  return static_cast<long>(size);
}

bool MemoryFileSystem::seek(ReadingHandle file, std::uint64_t offset) {
  ++seeks;
  OpenFile* open_file = find(file);
  if (open_file == nullptr || seeks == failing_seek) return fail(INJECTED, false);
  open_file->position = static_cast<std::size_t>(
      std::min<std::uint64_t>(offset, static_cast<std::size_t>(-1)));
  return true;
}

// A file in memory is known by its name, and its state, as on a disk, by
// its size and the time of its last change, never by its bytes.
bool MemoryFileSystem::identify(ReadingHandle file, FileIdentity& identity) {
  ++identifies;
  if (!tells_identities || identifies == failing_identify) return false;
  OpenFile* open_file = find(file);
  if (open_file == nullptr) return false;
  auto content = files.find(open_file->path);
  if (content == files.end()) return false;
  auto time = modified.find(open_file->path);
  identity = FileIdentity{};
  identity.index_low = std::hash<std::string>{}(open_file->path);
  identity.size = content->second.size();
  identity.modified = time == modified.end() ? 0 : time->second;
  identity.changed = identity.modified;
  return true;
}

bool MemoryFileSystem::is_same_file(ReadingHandle file, PathView path) {
  OpenFile* open_file = find(file);
  return open_file != nullptr && open_file->path == resolve(std::string(path.begin(), path.end()));
}

// A folder in memory is known by its name, "./" in front or not.
bool MemoryFileSystem::is_same_folder(PathView first, PathView second) {
  auto plain = [](PathView folder) {
    std::string name(folder.begin(), folder.end());
    while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
    return name;
  };
  return plain(first) == plain(second);
}

void MemoryFileSystem::close(ReadingHandle file) {
  if (OpenFile* open_file = find(file)) open_file->open = false;
}

// There are no devices in memory.
ReplacementHandle MemoryFileSystem::create_replacement(PathView path, DeviceOutput,
                                                      ReplacementReport&) {
  assert(!replacement_under_way() && "one replacement at a time");
  ++creates;
  std::string target(path.begin(), path.end());
  if (creates == failing_create) return fail(INJECTED, ReplacementHandle::none);
  if (directories.count(target) != 0) return fail(A_FOLDER, ReplacementHandle::none);
  if (read_only.count(resolve(target)) != 0) return fail(READ_ONLY, ReplacementHandle::none);
  std::size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string temporary;
  for (int suffix = 0;; ++suffix) {
    temporary = folder + ".quibmake-" + std::to_string(suffix);
    if (files.count(temporary) == 0) break;
  }
  files[temporary].clear();
  return static_cast<ReplacementHandle>(add(OpenFile{temporary, target, true}));
}

bool MemoryFileSystem::write(ReplacementHandle file, const void* bytes,
                             std::size_t size) {
  ++writes;
  OpenFile* open_file = find(file);
  if (open_file == nullptr || writes == failing_write) return fail(INJECTED, false);
  files[open_file->path].append(static_cast<const char*>(bytes), size);
  return true;
}

void MemoryFileSystem::remove_temporary(const OpenFile& open_file, ReplacementReport& report) {
  if (removal_fails)
    report.left_behind.assign(open_file.path.begin(), open_file.path.end());
  else
    files.erase(open_file.path);
}

bool MemoryFileSystem::commit_replacement(ReplacementHandle file, ReplacementReport& report) {
  ++commits;
  OpenFile* open_file = find(file);
  if (open_file == nullptr) return false;
  open_file->open = false;
  if (commits == failing_commit) {
    remove_temporary(*open_file, report);
    return fail(INJECTED, false);
  }
  links.erase(open_file->target);
  files[open_file->target] = std::move(files[open_file->path]);
  files.erase(open_file->path);
  report.shortfalls.insert(report.shortfalls.end(), shortfalls.begin(), shortfalls.end());
  return true;
}

// A folder in memory is known by its name, "./" in front or not.
bool MemoryFileSystem::replacement_is_in_folder(ReplacementHandle file, PathView folder) {
  OpenFile* open_file = find(file);
  if (open_file == nullptr) return false;
  std::string name(folder.begin(), folder.end());
  while (name.compare(0, 2, "./") == 0) name.erase(0, 2);
  std::size_t slash = open_file->path.rfind('/');
  return open_file->path.substr(0, slash == std::string::npos ? 0 : slash + 1) == name;
}

void MemoryFileSystem::discard_replacement(ReplacementHandle file, ReplacementReport& report) {
  ++discards;
  OpenFile* open_file = find(file);
  if (open_file == nullptr) return;
  open_file->open = false;
  remove_temporary(*open_file, report);
}
