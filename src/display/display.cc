#include "display/display.h"

#include "text/handheld_characters.h"
#include "text/utf8.h"

namespace {

constexpr unsigned char TAB = 0x09;
constexpr unsigned char LINE_FEED = 0x0A;
constexpr unsigned char DELETE = 0x7F;
constexpr char16_t REPLACEMENT = 0xFFFD;

bool is_c0_control(unsigned value) { return value < 0x20 && value != TAB; }

bool is_c1_byte(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

// The set's character for a byte, but where the set has a
// C1 control (a byte that Windows-1252 leaves undefined), which no screen
// shows: there the replacement character.
char16_t shown_handheld_character(unsigned char byte) {
  char16_t character = handheld_character(byte);
  return character >= 0x80 && character <= 0x9F ? REPLACEMENT : character;
}

}  // namespace

std::string terminal_text(const unsigned char* bytes, std::size_t size, bool keep_line_feed,
                          TerminalCharset charset) {
  std::string shown;
  shown.reserve(size);
  for (std::size_t k = 0; k < size;) {
    unsigned char byte = bytes[k];
    char32_t code = 0;
    std::size_t length = byte < 0x80 ? 1 : utf8_character(bytes, size, k, code);
    if (byte == LINE_FEED && keep_line_feed) {
      shown += '\n';
    } else if (is_c0_control(byte) || byte == DELETE) {
      shown += '?';
    } else if (length > 1) {
      if (code >= 0x80 && code <= 0x9F)
        shown += '?';
      else
        shown.append(reinterpret_cast<const char*>(bytes + k), length);
    } else if (length == 0 && is_c1_byte(byte)) {
      if (charset == TerminalCharset::utf8)
        append_utf8(shown, shown_handheld_character(byte));
      else
        shown += '?';
    } else {
      shown += static_cast<char>(byte);
    }
    k += length == 0 ? 1 : length;
  }
  return shown;
}

std::u16string handheld_characters(const unsigned char* bytes, std::size_t size) {
  std::u16string shown;
  shown.reserve(size);
  for (std::size_t k = 0; k < size; ++k) {
    unsigned char byte = bytes[k];
    if (byte == LINE_FEED)
      shown += u'\n';
    else if (is_c0_control(byte) || byte == DELETE)
      shown += u'?';
    else
      shown += shown_handheld_character(byte);
  }
  return shown;
}

std::u16string console_characters(std::u16string_view text) {
  std::u16string shown(text);
  for (char16_t& character : shown)
    if (is_c0_control(character) || (character >= DELETE && character <= 0x9F))
      character = u'?';
  return shown;
}
