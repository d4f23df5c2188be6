#include "display/shown_text.h"

#include "display/display.h"
#include "os/platform.h"

namespace {

std::u16string utf16_of(std::wstring_view path) { return std::u16string(path.begin(), path.end()); }

}  // namespace

std::string shown_path(std::string_view path) {
  return terminal_text(reinterpret_cast<const unsigned char*>(path.data()), path.size(), false);
}

std::string shown_path(std::wstring_view path) {
  return utf8_from_utf16(console_characters(utf16_of(path)));
}

std::string path_text(std::string_view path) { return std::string(path); }

std::string path_text(std::wstring_view path) { return utf8_from_utf16(utf16_of(path)); }

std::string shown_name(const unsigned char* bytes, std::size_t size) {
  if (TERMINAL_SHOWS_HANDHELD_CHARACTERS) return utf8_from_utf16(handheld_characters(bytes, size));
  return terminal_text(bytes, size, true);
}
