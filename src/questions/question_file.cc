/*
 * Opens a path and checks the open handle, closing a directory's before returning NO_FILE.
 */
#include "questions/question_file.h"

FileHandle open_question_file(FileSystem& files, const char* path) {
  FileHandle file = files.open_for_reading(path);
  if (file != NO_FILE && files.is_directory(file)) {
    files.close(file);
    return NO_FILE;
  }
  return file;
}
