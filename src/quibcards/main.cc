#include "display/display.h"
#include "display/shown_text.h"
#include "import/import.h"
#include "os/os.h"

namespace {

// One of the program's standard streams, as quibcards writes to it: on a
// terminal the question file, in the handheld's characters, is shown by
// the display rule; elsewhere every byte goes out as it stands.
class CardsStream final : public OutputStream {
 public:
  explicit CardsStream(StandardStream stream) : stream_(stream) {}
  bool write_text(std::string_view text) override {
    return ::write_text(stream_, text.data(), text.size());
  }
  bool write_question_file(std::string_view bytes) override {
    if (!is_terminal(stream_)) return write_bytes(stream_, bytes.data(), bytes.size());
    std::string shown = shown_name(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   bytes.size(), locale_charset());
    return ::write_text(stream_, shown.data(), shown.size());
  }
  bool write_deck(std::string_view utf8) override {
    if (!is_terminal(stream_)) return write_bytes(stream_, utf8.data(), utf8.size());
    std::string shown = terminal_text(reinterpret_cast<const unsigned char*>(utf8.data()),
                                      utf8.size(), true, locale_charset());
    return ::write_text(stream_, shown.data(), shown.size());
  }
  std::string failure_reason() const override { return stream_failure_reason(stream_); }

 private:
  StandardStream stream_;
};

}  // namespace

int run_program(int argc, PathChar** argv) {
  CardsStream standard_output(StandardStream::output);
  CardsStream standard_error(StandardStream::error);
  return run_quibcards(argc, argv, system_files(), standard_output, standard_error);
}
