#include "os/os.h"
#include "import/import.h"

namespace {

// One of the program's standard streams, as quibcards writes to it.
class CardsStream final : public OutputStream {
 public:
  CardsStream(StandardStream::Which which, bool closed) : stream_(which, closed) {}
  bool write_text(std::string_view text) override {
    return stream_.write_text(text.data(), text.size());
  }
  bool write_question_file(std::string_view bytes) override {
    return stream_.write_shown(reinterpret_cast<const unsigned char*>(bytes.data()),
                               bytes.size());
  }
  std::string failure_reason() const override { return stream_.failure_reason(); }

 private:
  StandardStream stream_;
};

}  // namespace

// Windows hands its arguments over in UTF-16 to wmain, so that any path a
// user can type reaches the program whole.
#ifdef _WIN32
#define QUIBCARDS_MAIN wmain
#else
#define QUIBCARDS_MAIN main
#endif

int QUIBCARDS_MAIN(int argc, PathChar** argv) {
  // A closed standard output is no place for the question file: writing
  // it there fails, and says so.
  ClosedStreams closed = prepare_standard_streams();
  static OsFileSystem files;
  CardsStream standard_output(StandardStream::Which::output, closed.output);
  CardsStream standard_error(StandardStream::Which::error, closed.error);
  return run_quibcards(argc, argv, files, standard_output, standard_error);
}
