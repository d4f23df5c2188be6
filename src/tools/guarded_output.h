#ifndef QUIBMAKE_TOOLS_GUARDED_OUTPUT_H
#define QUIBMAKE_TOOLS_GUARDED_OUTPUT_H

#include <string>
#include <string_view>

#include "io/file_system.h"
#include "io/replacement.h"

// The output file of quibdump -o and quibcards -o: its replacement is made
// before the input is read, so that its temporary file, found through the
// input's folder, tells that the two folders are one however each is spelt.
// A failure to make it is told only when the output is written, after
// whatever the input itself gives to say.
class GuardedOutput {
 public:
  GuardedOutput(FileSystem& files, PathView path, DeviceOutput devices);
  GuardedOutput(const GuardedOutput&) = delete;
  GuardedOutput& operator=(const GuardedOutput&) = delete;

  // Whether replacing the output would throw away the input open as
  // `input`, which was opened from `input_path`.
  bool would_replace(ReadingHandle input, PathView input_path);

  // A tool's message as one line: "quibdump: PATH: text", "quibdump: text".
  using MessageAbout = std::string (*)(PathView path, std::string_view text);
  using Message = std::string (*)(std::string_view text);
  // How writing the output ended: whether the bytes took its place, the
  // tool's messages that tell the rest, none where all went well, and
  // whether the run has failed.
  struct Ending {
    bool written = false;
    std::string messages;
    bool failed = false;
  };
  // Writes the bytes and puts them in the output's place, then tells why
  // it could not, or what the new file did not keep, and a temporary file
  // left behind.
  Ending write_whole(std::string_view bytes, MessageAbout about_output, Message own_line);
  // Its two steps, for outputs that are all written before any of them
  // takes its place, or written in parts: false when one could not, with
  // the system's reason in `failure`.
  bool write(std::string_view bytes, std::string& failure);
  bool commit(std::string& failure);
  // Its ending, for bytes written and committed by those steps: `written`
  // where all of them could be, else with `failure` saying why not.
  Ending ending(bool written, const std::string& failure, MessageAbout about_output,
                Message own_line);

 private:
  FileSystem& files_;
  PathView path_;
  Replacement replacement_;
  std::string create_failure_;
};

#endif
