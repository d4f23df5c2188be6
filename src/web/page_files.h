#ifndef QUIBMAKE_WEB_PAGE_FILES_H
#define QUIBMAKE_WEB_PAGE_FILES_H

#include <string>

#include "io/file_system.h"
#include "io/memory_file_system.h"

// The page's files: the question file that the user chose and the database
// made from it, kept in two folders of their own in memory. The conversion
// sees only the browser's name for the one and the name derived from it for
// the other, as the echo shows them. Both are saved into one folder, the
// browser's downloads, so a question file named quiz.pdb (or QUIZ.PDB)
// gets the program's own refusal: its database would take its name.
class PageFiles final : public FileSystem {
 public:
  explicit PageFiles(MemoryFileSystem& memory) : memory_(memory) {}

  // Where the question file and the database of a name are kept.
  static std::string question_path(PathView name);
  static std::string database_path(PathView name);

  ReadingHandle open_for_reading(PathView path) override;
  long read_block(ReadingHandle file, unsigned char* block,
                  std::size_t capacity) override;
  bool seek(ReadingHandle file, std::uint64_t offset) override {
    return memory_.seek(file, offset);
  }
  bool identify(ReadingHandle file, FileIdentity& identity) override;
  bool is_same_file(ReadingHandle file, PathView path) override;
  // The question file and the database are saved into one folder.
  bool is_same_folder(PathView, PathView) override { return true; }
  void close(ReadingHandle file) override;
  ReplacementHandle create_replacement(PathView path, DeviceOutput devices,
                                       ReplacementReport& report) override;
  bool write(ReplacementHandle file, const void* bytes, std::size_t size) override;
  bool commit_replacement(ReplacementHandle file, ReplacementReport& report) override;
  void discard_replacement(ReplacementHandle file, ReplacementReport& report) override;
  // The page has no folders to spell in two ways.
  bool replacement_is_in_folder(ReplacementHandle, PathView) override { return false; }
  std::string failure_reason() const override { return memory_.failure_reason(); }

 private:
  MemoryFileSystem& memory_;
  // The question file last opened: the only one the page reads.
  std::string opened_path_;
};

#endif
