#include "web/preview.h"

#include "display/display.h"
#include "pdb/reader.h"

namespace {

constexpr unsigned char LINE_FEED = 0x0A;

std::string shown(const DatabaseText& text) {
  return utf8_from_utf16(handheld_characters(text.bytes, text.length));
}

}  // namespace

bool preview_database(const std::string& bytes, std::string& name,
                      std::vector<std::string>& records) {
  Database database = read_database(
      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (database.refusal != DatabaseRefusal::none) return false;
  DatabaseText name_text = database_name(database);
  if (name_text.length > 0 && name_text.bytes[name_text.length - 1] == LINE_FEED)
    --name_text.length;
  name = shown(name_text);
  records.clear();
  for (int index = 0; index < record_count(database); ++index)
    records.push_back(shown(record_text(database, index)));
  return true;
}
