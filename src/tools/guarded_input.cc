#include "tools/guarded_input.h"

#include "tools/tool_messages.h"

InputRefusal open_guarded_input(FileSystem& files, PathView input, const PathView* output,
                                DeviceOutput devices, GuardedInput& read) {
  ReadingFile& file = read.file.emplace(files, input);
  if (!file.is_open()) {
    read.refusal = InputRefusal::cannot_open;
    read.reason = files.failure_reason();
    return read.refusal;
  }
  // The question file takes the place of the old one only once it is
  // whole; replacing it would throw away the very file being read, also
  // where -o names it in another letter case or through another spelling
  // of its folder.
  if (output) read.output.emplace(files, *output, devices);
  if (read.output && read.output->would_replace(file.handle(), input)) {
    read.output.reset();
    file.close();
    read.refusal = InputRefusal::output_is_input;
  }
  return read.refusal;
}

InputRefusal load_guarded_input(FileSystem& files, std::size_t most_bytes, GuardedInput& read,
                                bool keep_open, const FirstBlockCheck& refused) {
  ReadingFile& file = *read.file;
  FileLoad loaded = load_whole_file(files, file.handle(), most_bytes, read.bytes, refused);
  read.loaded = loaded;
  std::string read_failure = files.failure_reason();
  if (!keep_open || loaded != FileLoad::whole) file.close();
  if (loaded == FileLoad::read_failed) {
    read.refusal = InputRefusal::cannot_read;
    read.reason = read_failure;
  } else if (loaded == FileLoad::too_large) {
    read.refusal = InputRefusal::too_large;
  }
  return read.refusal;
}

InputRefusal read_guarded_input(FileSystem& files, PathView input, const PathView* output,
                                DeviceOutput devices, std::size_t most_bytes,
                                GuardedInput& read, bool keep_open,
                                const FirstBlockCheck& refused) {
  if (open_guarded_input(files, input, output, devices, read) != InputRefusal::none)
    return read.refusal;
  return load_guarded_input(files, most_bytes, read, keep_open, refused);
}

std::string refusal_message(const GuardedInput& input, PathView input_path,
                            PathView output_path, const InputWords& words) {
  switch (input.refusal) {
    case InputRefusal::none:
      break;
    case InputRefusal::cannot_open:
      return tool_message(words.program, input_path, failed("cannot be opened", input.reason));
    case InputRefusal::output_is_input:
      return tool_message(words.program, output_path, words.itself);
    case InputRefusal::cannot_read:
      return tool_message(words.program, input_path, failed("cannot be read", input.reason));
    case InputRefusal::too_large:
      return tool_message(words.program, input_path, words.too_large);
  }
  return {};
}
