#include "quibmake/standard_output.h"

#include <string>

#include "display/shown_text.h"
#include "os/os.h"

StandardOutput::StandardOutput() : terminal_(is_terminal(StandardStream::output)) {}

void StandardOutput::write(const char* text, std::size_t size) { collect_output(text, size); }

void StandardOutput::write_path(PathView path) {
  std::string text = terminal_ ? shown_path(path, locale_charset()) : path_text(path);
  collect_output(text.data(), text.size());
}

void StandardOutput::write_name(const unsigned char* bytes, std::size_t size) {
  if (!terminal_) return collect_output(reinterpret_cast<const char*>(bytes), size);
  std::string shown = shown_name(bytes, size, locale_charset());
  collect_output(shown.data(), shown.size());
}

void StandardOutput::show_before_waiting() {
  if (terminal_) show_collected_output();
}
