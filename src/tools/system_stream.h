#ifndef QUIBMAKE_TOOLS_SYSTEM_STREAM_H
#define QUIBMAKE_TOOLS_SYSTEM_STREAM_H

#include <string>
#include <string_view>

#include "os/os.h"
#include "tools/output_stream.h"

// One of the program's standard streams, as quibdump and quibcards write
// to it: on a terminal the question file and the deck are shown by the
// display rule; elsewhere every byte goes out as it stands.
class SystemStream final : public OutputStream {
 public:
  explicit SystemStream(StandardStream stream) : stream_(stream) {}
  bool write_text(std::string_view text) override;
  bool write_question_file(std::string_view bytes) override;
  bool write_deck(std::string_view utf8) override;
  std::string failure_reason() const override;

 private:
  StandardStream stream_;
};

#endif
