#include "web/page_text.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "display/display.h"
#include "text/composition.h"
#include "text/handheld_characters.h"
#include "text/utf8.h"

namespace {

constexpr unsigned char LINE_FEED = 0x0A;
constexpr unsigned char CARRIAGE_RETURN = 0x0D;
constexpr char32_t REPLACEMENT = 0xFFFD;

// The length of the well-formed UTF-8 sequence at `k`, 0 when there is
// none; `code` gets its character.
std::size_t utf8_sequence(std::string_view bytes, std::size_t k, char32_t& code) {
  return utf8_character(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), k,
                        code);
}

// The text's UTF-8 as it stands, CR LF between its lines.
std::string utf8_with_crlf(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes += static_cast<char>(CARRIAGE_RETURN);
    bytes += c;
  }
  return bytes;
}

// How many bytes from the start of `bytes` are ASCII, eight at a time: a
// quiz's lines are long runs of ASCII.
std::size_t ascii_run(std::string_view bytes) {
  std::size_t k = 0;
  for (; k + 8 <= bytes.size(); k += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes.data() + k, 8);
    if (eight & 0x8080808080808080u) break;
  }
  while (k < bytes.size() && static_cast<unsigned char>(bytes[k]) < 0x80) ++k;
  return k;
}

// One line of the editor's text, a character at a time through the table.
void append_handheld_line(QuestionFileBytes& file, std::string_view line_text, int line) {
  OutsideCharacters outside;
  outside.line = line;
  int column = 0;
  for (std::size_t k = 0; k < line_text.size();) {
    ++column;
    char32_t code = REPLACEMENT;
    std::size_t length = utf8_sequence(line_text, k, code);
    k += length == 0 ? 1 : length;
    int byte = length == 0 ? NOT_HANDHELD : handheld_byte(code);
    if (byte == NOT_HANDHELD) {
      if (outside.column == 0) outside.column = column;
      if (outside.characters.find(code) == std::u32string::npos) outside.characters += code;
      file.bytes += OUTSIDE_PLACEHOLDER;
    } else {
      file.bytes += static_cast<char>(byte);
    }
  }
  if (outside.characters.empty()) return;
  file.handheld = false;
  file.outside.push_back(std::move(outside));
}

}  // namespace

bool is_ascii(std::string_view bytes) { return ascii_run(bytes) == bytes.size(); }

QuestionFileBytes question_file_of_text(std::string_view text) {
  QuestionFileBytes file;
  std::string& bytes = file.bytes;
  bytes.reserve(text.size() + text.size() / 32 + 16);
  int line = 1;
  for (std::size_t start = 0;; ++line) {
    const void* found = std::memchr(text.data() + start, LINE_FEED, text.size() - start);
    std::size_t end =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : text.size();
    std::string_view piece = text.substr(start, end - start);
    // Most of a quiz is ASCII, and so the same bytes, a line at a time.
    if (is_ascii(piece))
      bytes.append(piece);
    else
      append_handheld_line(file, piece, line);
    if (found == nullptr) break;
    bytes += static_cast<char>(CARRIAGE_RETURN);
    bytes += static_cast<char>(LINE_FEED);
    start = end + 1;
  }
  if (!file.handheld) file.saved = utf8_with_crlf(text);
  return file;
}

std::string composed_text(std::string_view text) {
  if (is_ascii(text)) return std::string(text);
  std::u32string characters;
  characters.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    char32_t code = REPLACEMENT;
    std::size_t length = utf8_sequence(text, k, code);
    k += length == 0 ? 1 : length;
    append_composed(characters, code);
  }
  std::string composed;
  composed.reserve(text.size());
  for (char32_t code : characters) append_utf8(composed, code);
  return composed;
}

std::string text_of_handheld_bytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    std::size_t run = ascii_run(bytes.substr(k));
    text.append(bytes.data() + k, run);
    k += run;
    if (k == bytes.size()) break;
    append_utf8(text, handheld_character(static_cast<unsigned char>(bytes[k])));
  }
  return text;
}

bool is_utf8(std::string_view bytes) {
  for (std::size_t k = 0; k < bytes.size();) {
    k += ascii_run(bytes.substr(k));
    if (k == bytes.size()) break;
    char32_t code;
    std::size_t length = utf8_sequence(bytes, k, code);
    if (length == 0) return false;
    k += length;
  }
  return true;
}

std::string text_of_utf16(std::string_view bytes, bool big_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t k = 0; k + 1 < bytes.size(); k += 2) {
    unsigned first = static_cast<unsigned char>(bytes[k]);
    unsigned second = static_cast<unsigned char>(bytes[k + 1]);
    units += static_cast<char16_t>(big_endian ? first << 8 | second : second << 8 | first);
  }
  // A byte left over is half a character.
  if (bytes.size() % 2 == 1) units += static_cast<char16_t>(REPLACEMENT);
  return utf8_from_utf16(units);
}
