// The page's one call into the program, and where JavaScript finds its
// result. The result stays until the next call.

#include <emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "web/page.h"

namespace {

PageConversion last_conversion;
// The preview as one block: the name, then every record text, each ended by
// a zero byte. The handheld's characters never hold one.
std::string last_preview;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void quibmake_convert(const char* file_name,
                                           const unsigned char* bytes,
                                           std::size_t size) {
  last_conversion = convert_for_page(
      file_name, std::string_view(reinterpret_cast<const char*>(bytes), size));
  last_preview.clear();
  if (!last_conversion.converted) return;
  last_preview += last_conversion.preview_name;
  last_preview += '\0';
  for (const std::string& text : last_conversion.preview_records) {
    last_preview += text;
    last_preview += '\0';
  }
}

EMSCRIPTEN_KEEPALIVE const char* quibmake_texts() {
  return last_conversion.texts.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_texts_size() {
  return last_conversion.texts.size();
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_message() {
  return last_conversion.message.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_message_size() {
  return last_conversion.message.size();
}
EMSCRIPTEN_KEEPALIVE int quibmake_converted() {
  return last_conversion.converted ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_database_name() {
  return last_conversion.database_name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_database() {
  return last_conversion.database.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_database_size() {
  return last_conversion.database.size();
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_preview() {
  return last_preview.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_preview_size() {
  return last_preview.size();
}

}  // extern "C"
