#include "tools/guarded_output.h"

#include "display/shown_text.h"
#include "io/replacement_words.h"
#include "io/same_file.h"
#include "tools/tool_messages.h"

namespace {

// What the new file did not keep, after "PATH: ". A message does not know
// the terminal it reaches: the attribute's name is shown as a path is.
std::string shortfall_text(const ReplacementShortfall& shortfall) {
  ShortfallWords words = shortfall_words(shortfall.kind);
  std::string text(WAS_WRITTEN_BUT);
  text += words.before;
  text += shown_path(shortfall.attribute, TerminalCharset::other);
  text += words.after;
  return failed(text, shortfall.reason);
}

}  // namespace

GuardedOutput::GuardedOutput(FileSystem& files, PathView path, DeviceOutput devices)
    : files_(files), path_(path), replacement_(files, path, devices) {
  if (!replacement_.is_open()) create_failure_ = files.failure_reason();
}

bool GuardedOutput::would_replace(ReadingHandle input, PathView input_path) {
  return would_replace_open_file(files_, input, input_path, path_, replacement_);
}

GuardedOutput::Ending GuardedOutput::write_whole(std::string_view bytes, MessageAbout about_output,
                                                 Message own_line) {
  std::string reason;
  bool written = write(bytes, reason) && commit(reason);
  return ending(written, reason, about_output, own_line);
}

GuardedOutput::Ending GuardedOutput::ending(bool written, const std::string& reason,
                                            MessageAbout about_output, Message own_line) {
  Ending ending;
  ending.written = written;
  const ReplacementReport& report = replacement_.report();
  if (!ending.written) {
    replacement_.discard();
    ending.messages = about_output(
        path_, report.keeping_unreadable
                   ? "cannot be replaced: " + failed(ACCESS_LIST_UNREADABLE, reason)
                   : failed("cannot be written", reason));
    ending.failed = true;
  } else {
    for (const ReplacementShortfall& shortfall : report.shortfalls) {
      ending.messages += about_output(path_, shortfall_text(shortfall));
      // The new file is whole, but a power cut can still take it back.
      if (shortfall.kind == Shortfall::folder_not_flushed) ending.failed = true;
    }
  }
  if (!report.left_behind.empty())
    ending.messages += own_line(std::string(TEMPORARY_LEFT) +
                                shown_path(report.left_behind, TerminalCharset::other) +
                                std::string(TEMPORARY_LEFT_END));
  return ending;
}

bool GuardedOutput::write(std::string_view bytes, std::string& failure) {
  bool created = replacement_.is_open();
  if (created && replacement_.write(bytes.data(), bytes.size())) return true;
  failure = created || create_failure_.empty() ? files_.failure_reason() : create_failure_;
  return false;
}

bool GuardedOutput::commit(std::string& failure) {
  if (replacement_.commit()) return true;
  failure = files_.failure_reason();
  return false;
}
