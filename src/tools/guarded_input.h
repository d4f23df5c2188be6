#ifndef QUIBMAKE_TOOLS_GUARDED_INPUT_H
#define QUIBMAKE_TOOLS_GUARDED_INPUT_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "io/reading_file.h"
#include "io/replacement.h"
#include "io/whole_file.h"
#include "tools/guarded_output.h"

// The input of quibdump and quibcards, loaded whole, and the output that
// -o names, made before the input is read (see GuardedOutput).
enum class InputRefusal { none, cannot_open, output_is_input, cannot_read, too_large };

struct GuardedInput {
  InputRefusal refusal = InputRefusal::none;
  // The system's words for cannot_open and cannot_read.
  std::string reason;
  std::string bytes;
  // whole, or refused where `refused` refused its first block: then
  // `bytes` holds that block alone.
  FileLoad loaded = FileLoad::whole;
  // Made where -o names a file; gone again where the input was refused.
  std::optional<GuardedOutput> output;
  // The input, still open where it was asked to stay open.
  std::optional<ReadingFile> file;
};

// Opens `input`, makes the output at `output` (none where it is null) and
// refuses it where replacing it would throw away the input, then loads the
// input whole, at most `most_bytes`, into `read`, whose refusal it gives
// back; `refused`, where given, may refuse it by its first block (see
// load_whole_file), which is no refusal of the input here. The input is closed when this returns, unless `keep_open` and it
// was loaded: then `read.file` holds it, for outputs still to be made to
// tell that none of them is the input.
InputRefusal read_guarded_input(FileSystem& files, PathView input, const PathView* output,
                                DeviceOutput devices, std::size_t most_bytes,
                                GuardedInput& read, bool keep_open = false,
                                const FirstBlockCheck& refused = nullptr);

// The two halves of read_guarded_input, for a tool that looks at the
// input's first bytes before it decides how to read it: opens the input
// and makes the output, then loads the input that is open.
InputRefusal open_guarded_input(FileSystem& files, PathView input, const PathView* output,
                                DeviceOutput devices, GuardedInput& read);
InputRefusal load_guarded_input(FileSystem& files, std::size_t most_bytes, GuardedInput& read,
                                bool keep_open = false, const FirstBlockCheck& refused = nullptr);

// How a tool names its input in the messages of a refusal.
struct InputWords {
  std::string_view program;     // "quibdump"
  std::string_view itself;      // "the output file is the database itself"
  std::string_view too_large;   // "larger than any Quibbo database (64 MiB)"
};

// The message of a refusal, with a line feed; nothing for none.
std::string refusal_message(const GuardedInput& input, PathView input_path,
                            PathView output_path, const InputWords& words);

#endif
