#include "display/shown_text.h"

#include <cstdlib>

#include "display/display.h"
#include "os/platform/platform.h"
#include "text/utf8.h"

namespace {

std::u16string utf16_of(std::wstring_view path) { return std::u16string(path.begin(), path.end()); }

}  // namespace

TerminalCharset charset_of_locale(const char* all, const char* ctype, const char* lang) {
  const char* name = nullptr;
  for (const char* value : {all, ctype, lang}) {
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  if (name == nullptr) return TerminalCharset::other;  // the C locale
  // language_TERRITORY.CHARSET@modifier: the character set after the dot.
  std::string_view locale = name;
  std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return TerminalCharset::other;
  std::string_view charset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  std::string folded;
  for (char c : charset)
    if (c != '-') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folded == "utf8" ? TerminalCharset::utf8 : TerminalCharset::other;
}

TerminalCharset locale_charset() {
  static const TerminalCharset charset =
      charset_of_locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  return charset;
}

std::string shown_path(std::string_view path, TerminalCharset charset) {
  return terminal_text(reinterpret_cast<const unsigned char*>(path.data()), path.size(), false,
                       charset);
}

// A console takes characters: the character set plays no part.
std::string shown_path(std::wstring_view path, TerminalCharset) {
  return utf8_from_utf16(console_characters(utf16_of(path)));
}

std::string path_text(std::string_view path) { return std::string(path); }

std::string path_text(std::wstring_view path) { return utf8_from_utf16(utf16_of(path)); }

std::string shown_name(const unsigned char* bytes, std::size_t size, TerminalCharset charset) {
  if (TERMINAL_SHOWS_HANDHELD_CHARACTERS) return utf8_from_utf16(handheld_characters(bytes, size));
  return terminal_text(bytes, size, true, charset);
}
