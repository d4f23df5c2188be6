#include "io/whole_file.h"

namespace {

constexpr std::size_t READ_SIZE = 64 * 1024;

}  // namespace

FileLoad load_whole_file(FileSystem& files, ReadingHandle file, std::size_t most,
                         std::string& bytes) {
  FileIdentity identity;
  if (files.identify(file, identity)) {
    if (identity.size > most) return FileLoad::too_large;
    bytes.reserve(static_cast<std::size_t>(identity.size) + READ_SIZE);
  }
  for (;;) {
    std::size_t used = bytes.size();
    if (used > most) return FileLoad::too_large;
    bytes.resize(used + READ_SIZE);
    long got = files.read_block(file, reinterpret_cast<unsigned char*>(&bytes[used]), READ_SIZE);
    if (got < 0) return FileLoad::read_failed;
    bytes.resize(used + static_cast<std::size_t>(got));
    if (got == 0) return FileLoad::whole;
  }
}
