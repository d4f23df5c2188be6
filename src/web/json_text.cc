#include "web/json_text.h"

void append_json(std::string& json, std::string_view text) {
  json += '"';
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      const char* hex = "0123456789abcdef";
      json += "\\u00";
      json += hex[byte >> 4];
      json += hex[byte & 0xF];
    } else {
      json += c;
    }
  }
  json += '"';
}
