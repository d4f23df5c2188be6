#include "web/page_opening.h"

#include <cstring>

#include "convert/output_path.h"
#include "io/path_name.h"
#include "os/platform/platform.h"
#include "pdb/database_texts.h"
#include "pdb/question_text.h"
#include "pdb/reader.h"
#include "text/utf16_detection.h"
#include "tools/tool_messages.h"
#include "web/page_text.h"

namespace {

constexpr std::string_view DATABASE_ENDING = ".pdb";
constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
constexpr std::string_view UTF16_LITTLE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16_BIG_MARK = "\xFE\xFF";
// Where the header holds the type and the creator.
constexpr std::size_t TYPE_OFFSET = 60;
constexpr std::string_view QUIBBO_TYPE_AND_CREATOR = "QbDbQuib";
constexpr char END_OF_TEXT = '\x1A';

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool named_as_database(std::string_view file_name) {
  return file_name.size() >= DATABASE_ENDING.size() &&
         equal_but_for_case(file_name.substr(file_name.size() - DATABASE_ENDING.size()),
                            DATABASE_ENDING);
}

bool typed_as_database(std::string_view bytes) {
  return bytes.size() >= TYPE_OFFSET + QUIBBO_TYPE_AND_CREATOR.size() &&
         bytes.substr(TYPE_OFFSET, QUIBBO_TYPE_AND_CREATOR.size()) == QUIBBO_TYPE_AND_CREATOR;
}

// The question file that quibmake turns into deck.pdb is deck.txt: the
// database's own name, cut as the program cuts it, with .txt.
std::string question_file_name(std::string_view database_name) {
  return std::string(cut_at_first_dot(database_name, PathSeparators::posix)) + ".txt";
}

PageOpening open_database(std::string_view file_name, std::string_view bytes) {
  PageOpening opening;
  Database database =
      read_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (database.refusal != DatabaseRefusal::none) {
    opening.opened_as = OpenedAs::refused_database;
    opening.messages.push_back(tool_message("quibdump", file_name, refusal_text(database)));
    return opening;
  }
  QuestionText dumped = question_text(database, QUESTION_FILE_LINE_END);
  opening.opened_as = OpenedAs::database;
  opening.file_name = question_file_name(file_name);
  opening.text = text_of_handheld_bytes(dumped.text);
  opening.question_file = std::move(dumped.text);
  for (const UnwritablePart& part : dumped.unwritable)
    opening.messages.push_back(tool_message("quibdump", file_name, unwritable_text(part)));
  return opening;
}

std::size_t text_bytes(std::string_view bytes) {
  const void* end = std::memchr(bytes.data(), END_OF_TEXT, bytes.size());
  return end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data())
             : bytes.size();
}

}  // namespace

const char* opened_as_name(OpenedAs way) {
  switch (way) {
    case OpenedAs::handheld: return "handheld";
    case OpenedAs::utf8: return "utf8";
    case OpenedAs::utf8_with_bom: return "utf8_with_bom";
    case OpenedAs::utf16: return "utf16";
    case OpenedAs::utf16_without_mark: return "utf16_without_mark";
    case OpenedAs::database: return "database";
    case OpenedAs::refused_database: return "refused_database";
    case OpenedAs::too_large: return "too_large";
  }
  return "";
}

PageOpening open_for_page(std::string_view file_name, std::string_view bytes) {
  if (named_as_database(file_name) || typed_as_database(bytes))
    return open_database(file_name, bytes);
  PageOpening opening;
  opening.file_name = std::string(file_name);
  Utf16Order order = Utf16Order::none;
  if (text_bytes(bytes) > MAX_OPENED_TEXT_BYTES) {
    opening.opened_as = OpenedAs::too_large;
  } else if (starts_with(bytes, UTF16_LITTLE_MARK) || starts_with(bytes, UTF16_BIG_MARK)) {
    opening.opened_as = OpenedAs::utf16;
    opening.text = text_of_utf16(bytes.substr(2), starts_with(bytes, UTF16_BIG_MARK));
  } else if ((order = utf16_without_mark(bytes)) != Utf16Order::none) {
    opening.opened_as = OpenedAs::utf16_without_mark;
    opening.text = text_of_utf16(bytes, order == Utf16Order::big_endian);
  } else if (starts_with(bytes, UTF8_MARK) && is_utf8(bytes.substr(UTF8_MARK.size()))) {
    opening.opened_as = OpenedAs::utf8_with_bom;
    opening.text = std::string(bytes.substr(UTF8_MARK.size()));
  } else if (!is_ascii(bytes) && is_utf8(bytes)) {
    opening.opened_as = OpenedAs::utf8;
    opening.text = std::string(bytes);
  } else {
    opening.opened_as = OpenedAs::handheld;
    opening.text = text_of_handheld_bytes(bytes);
    opening.question_file = std::string(bytes);
  }
  return opening;
}
