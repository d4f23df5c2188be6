#include "tools/guarded_output.h"

#include "io/same_file.h"

GuardedOutput::GuardedOutput(FileSystem& files, PathView path, DeviceOutput devices)
    : files_(files), path_(path), replacement_(files, path, devices) {
  if (!replacement_.is_open()) create_failure_ = files.failure_reason();
}

bool GuardedOutput::would_replace(ReadingHandle input, PathView input_path) {
  return would_replace_open_file(files_, input, input_path, path_, replacement_);
}

bool GuardedOutput::write_whole(std::string_view bytes, std::string& failure) {
  return write(bytes, failure) && commit(failure);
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
