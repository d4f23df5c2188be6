#include "cards/handheld_bytes.h"

#include "text/handheld_forms.h"
#include "text/handheld_characters.h"

namespace {

constexpr char32_t ZERO = 0x00;
constexpr char32_t END_OF_TEXT = 0x1A;

}  // namespace

std::optional<QuizProblemKind> append_handheld(std::string& bytes, char32_t character,
                                               bool replace) {
  if (is_own_handheld_byte(character)) {
    bytes += static_cast<char>(character);
    return std::nullopt;
  }
  std::u32string form = replace ? handheld_form(character) : std::u32string();
  if (!form.empty()) {
    for (char32_t f : form) bytes += static_cast<char>(handheld_byte(f));
    return std::nullopt;
  }
  if (character == ZERO || character == END_OF_TEXT) return QuizProblemKind::cutting_character;
  int byte = handheld_byte(character);
  if (byte == NOT_HANDHELD) return QuizProblemKind::outside_character;
  bytes += static_cast<char>(byte);
  return std::nullopt;
}
