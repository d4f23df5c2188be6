#include "io/whole_file.h"

namespace {

constexpr std::size_t READ_SIZE = 64 * 1024;

}  // namespace

FileLoad load_whole_file(FileSystem& files, ReadingHandle file, std::size_t most,
                         std::string& bytes, const FirstBlockCheck& refused) {
  // A file that grows while it is read, or tells no size (/proc/self/pagemap
  // tells 0 and never ends), is refused once it passes the limit. One that
  // tells no size gets the limit and one block reserved at once, so that it
  // is never copied into a larger buffer (which would hold twice as much for
  // a moment); the system gives the buffer memory only as it is filled.
  FileIdentity identity;
  bool sized = files.identify(file, identity) && identity.size > 0;
  if (sized && identity.size > most) return FileLoad::too_large;
  bytes.reserve((sized ? static_cast<std::size_t>(identity.size) : most) + READ_SIZE);
  for (;;) {
    std::size_t used = bytes.size();
    if (used > most) return FileLoad::too_large;
    bytes.resize(used + READ_SIZE);
    long got = files.read_block(file, reinterpret_cast<unsigned char*>(&bytes[used]), READ_SIZE);
    if (got < 0) return FileLoad::read_failed;
    bytes.resize(used + static_cast<std::size_t>(got));
    if (used == 0 && refused && refused(bytes, sized ? identity.size : 0)) return FileLoad::refused;
    if (got == 0) return FileLoad::whole;
  }
}
