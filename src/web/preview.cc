#include "web/preview.h"

#include "display/display.h"
#include "text/utf8.h"

namespace {

constexpr unsigned char LINE_FEED = 0x0A;

// A byte's character as UTF-8: at most 3 bytes, since every character of
// the set lies below U+10000.
struct ShownByte {
  char bytes[3];
  unsigned char size;
};

struct ShownBytes {
  ShownByte of[256];
  ShownBytes() {
    for (int k = 0; k < 256; ++k) {
      unsigned char byte = static_cast<unsigned char>(k);
      std::string utf8 = utf8_from_utf16(handheld_characters(&byte, 1));
      of[k].size = static_cast<unsigned char>(utf8.size());
      for (std::size_t n = 0; n < utf8.size(); ++n) of[k].bytes[n] = utf8[n];
    }
  }
};

const ShownBytes& shown_bytes() {
  static const ShownBytes table;
  return table;
}

}  // namespace

void append_shown(std::string& shown, const unsigned char* bytes, std::size_t length) {
  const ShownBytes& table = shown_bytes();
  for (std::size_t k = 0; k < length; ++k) {
    const ShownByte& entry = table.of[bytes[k]];
    shown.append(entry.bytes, entry.size);
  }
}

std::string shown_name(const Database& database) {
  DatabaseText name = database_name(database);
  if (name.length > 0 && name.bytes[name.length - 1] == LINE_FEED) --name.length;
  std::string shown;
  append_shown(shown, name.bytes, name.length);
  return shown;
}

std::string shown_record(const Database& database, int index) {
  DatabaseText text = record_text(database, index);
  std::string shown;
  append_shown(shown, text.bytes, text.length);
  return shown;
}
