#include "web/page_console.h"

#include "display/display.h"
#include "text/utf8.h"

void PageConsole::write(const char* bytes, std::size_t size) { text.append(bytes, size); }

void PageConsole::write_path(PathView path) {
  // The page shows its text as UTF-8.
  text += terminal_text(reinterpret_cast<const unsigned char*>(path.data()), path.size(), false,
                        TerminalCharset::utf8);
}

void PageConsole::write_name(const unsigned char* bytes, std::size_t size) {
  text += utf8_from_utf16(handheld_characters(bytes, size));
}
