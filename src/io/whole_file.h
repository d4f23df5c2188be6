#ifndef QUIBMAKE_IO_WHOLE_FILE_H
#define QUIBMAKE_IO_WHOLE_FILE_H

#include <cstddef>
#include <string>

#include "io/file_system.h"

enum class FileLoad { whole, read_failed, too_large };

// Reads the open file to its end into `bytes`, up to `most` bytes; a file
// whose size is known is judged by it before a byte is read.
FileLoad load_whole_file(FileSystem& files, ReadingHandle file, std::size_t most,
                         std::string& bytes);

#endif
