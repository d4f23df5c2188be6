#include "text/handheld_characters.h"

namespace {

constexpr unsigned char FIRST_WINDOWS_BYTE = 0x80;
constexpr unsigned char FIRST_LATIN1_BYTE = 0xA0;

// The characters of the bytes 0x80 to 0x9F.
constexpr char16_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t handheld_character(unsigned char byte) {
  if (byte >= FIRST_WINDOWS_BYTE && byte < FIRST_LATIN1_BYTE)
    return WINDOWS_1252_HIGH[byte - FIRST_WINDOWS_BYTE];
  return byte;
}

int handheld_byte(char32_t character) {
  if (character < FIRST_WINDOWS_BYTE) return static_cast<int>(character);
  if (character >= FIRST_LATIN1_BYTE && character <= 0xFF) return static_cast<int>(character);
  // The rest of the set is the 32 characters above; a C1 control is one of
  // them only where Windows-1252 leaves its byte undefined.
  for (int k = 0; k < 32; ++k)
    if (WINDOWS_1252_HIGH[k] == character) return FIRST_WINDOWS_BYTE + k;
  return NOT_HANDHELD;
}
