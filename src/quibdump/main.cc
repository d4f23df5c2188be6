#include <cstdio>

#include "os/os.h"
#include "dump/dump.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// A stream of the C library, flushed after every write so that a failure
// shows in its result.
class StandardStream final : public OutputStream {
 public:
  explicit StandardStream(std::FILE* stream) : stream_(stream) {}
  bool write(const char* bytes, std::size_t size) override {
    return std::fwrite(bytes, 1, size, stream_) == size && std::fflush(stream_) == 0;
  }

 private:
  std::FILE* stream_;
};

}  // namespace

// Windows hands its arguments over in UTF-16 to wmain, so that any path a
// user can type reaches the program whole.
#ifdef _WIN32
#define QUIBDUMP_MAIN wmain
#else
#define QUIBDUMP_MAIN main
#endif

int QUIBDUMP_MAIN(int argc, PathChar** argv) {
  prepare_standard_streams();
#ifdef _WIN32
  // The question file's bytes as they stand: no CR before each line feed.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  static OsFileSystem files;
  StandardStream standard_output(stdout);
  StandardStream standard_error(stderr);
  return run_quibdump(argc, argv, files, standard_output, standard_error);
}
