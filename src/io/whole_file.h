#ifndef QUIBMAKE_IO_WHOLE_FILE_H
#define QUIBMAKE_IO_WHOLE_FILE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "io/file_system.h"

enum class FileLoad { whole, read_failed, too_large, refused };

// Whether a file is refused by its first block alone, given with the whole
// file's size where it is known (else 0).
using FirstBlockCheck = std::function<bool(std::string_view first_block, std::uint64_t size)>;

// Reads the open file to its end into `bytes`, up to `most` bytes; a file
// whose size is known is judged by it before a byte is read, then by
// `refused`, where given, once its first block is read: a file it refuses
// is read no further, and `bytes` holds that block.
FileLoad load_whole_file(FileSystem& files, ReadingHandle file, std::size_t most,
                         std::string& bytes, const FirstBlockCheck& refused = nullptr);

#endif
