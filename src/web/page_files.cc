#include "web/page_files.h"

namespace {

const std::string QUESTION_FOLDER = "question/";
const std::string DATABASE_FOLDER = "database/";

}  // namespace

std::string PageFiles::question_path(PathView name) {
  return QUESTION_FOLDER + std::string(name);
}

std::string PageFiles::database_path(PathView name) {
  return DATABASE_FOLDER + std::string(name);
}

ReadingHandle PageFiles::open_for_reading(PathView path) {
  opened_path_ = question_path(path);
  return memory_.open_for_reading(opened_path_);
}

long PageFiles::read_block(ReadingHandle file, unsigned char* block,
                           std::size_t capacity) {
  return memory_.read_block(file, block, capacity);
}

// Nothing changes the page's question file while it is converted, so its
// size names it as well as its content would, and the largest quiz is not
// read once more at every look.
bool PageFiles::identify(ReadingHandle, FileIdentity& identity) {
  auto file = memory_.files.find(opened_path_);
  if (file == memory_.files.end()) return false;
  identity = FileIdentity{};
  identity.size = file->second.size();
  return true;
}

// Asked of the derived name, which is always the database's.
bool PageFiles::is_same_file(ReadingHandle file, PathView path) {
  return memory_.is_same_file(file, database_path(path));
}

void PageFiles::close(ReadingHandle file) { memory_.close(file); }

ReplacementHandle PageFiles::create_replacement(PathView path, DeviceOutput devices,
                                                ReplacementReport& report) {
  return memory_.create_replacement(database_path(path), devices, report);
}

bool PageFiles::write(ReplacementHandle file, const void* bytes, std::size_t size) {
  return memory_.write(file, bytes, size);
}

bool PageFiles::commit_replacement(ReplacementHandle file, ReplacementReport& report) {
  return memory_.commit_replacement(file, report);
}

void PageFiles::discard_replacement(ReplacementHandle file, ReplacementReport& report) {
  memory_.discard_replacement(file, report);
}
