#include "io/same_file.h"

#include "io/path_name.h"
#include "io/replacement.h"

bool would_replace_open_file(FileSystem& files, ReadingHandle file, PathView file_path,
                             PathView path) {
  if (files.is_same_file(file, path)) return true;
  std::size_t file_name = file_name_start(file_path);
  std::size_t name = file_name_start(path);
  return equal_but_for_case(file_path.substr(file_name), path.substr(name)) &&
         files.is_same_folder(file_path.substr(0, file_name), path.substr(0, name));
}

bool would_replace_open_file(FileSystem& files, ReadingHandle file, PathView file_path,
                             PathView path, Replacement& replacement) {
  if (would_replace_open_file(files, file, file_path, path)) return true;
  std::size_t file_name = file_name_start(file_path);
  std::size_t name = file_name_start(path);
  return equal_but_for_case(file_path.substr(file_name), path.substr(name)) &&
         replacement.is_in_folder(file_path.substr(0, file_name));
}
