// The page's calls into the program, and where JavaScript finds their
// results. Each result stays until the next call of its kind.

#include <emscripten.h>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/reader.h"
#include "questions/limits.h"
#include "web/page.h"
#include "web/page_opening.h"
#include "web/page_text.h"
#include "web/preview.h"

namespace {

PageConversion last_conversion;
// The database of the last conversion that offers one, read back.
Database last_database;
// The problems as JavaScript reads them: these numbers each, the kind, the
// line, the column, the length, the limit, and where its characters start
// in last_characters and how many they are.
const std::vector<std::string> PROBLEM_FIELDS = {
    "kind", "line", "column", "length", "limit", "first_character", "characters"};
std::vector<std::int32_t> last_problems;
std::vector<std::int32_t> last_characters;
// Two numbers an editor line: its size and its limit.
std::vector<std::int32_t> last_line_sizes;
std::string last_shown;

std::string last_composed;

PageOpening last_opening;
// The messages of the last opening, each ending in its line feed.
std::string last_opening_messages;

std::string_view view(const unsigned char* bytes, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(bytes), size);
}

void keep(PageConversion conversion) {
  last_conversion = std::move(conversion);
  last_database = Database();
  if (last_conversion.offers_database) {
    last_database = read_database(
        reinterpret_cast<const unsigned char*>(last_conversion.database.data()),
        last_conversion.database.size());
  }
  last_problems.clear();
  last_characters.clear();
  for (const Problem& problem : last_conversion.report.problems) {
    last_problems.insert(last_problems.end(),
                         {static_cast<std::int32_t>(problem.kind), problem.line, problem.column,
                          problem.length, problem.limit,
                          static_cast<std::int32_t>(last_characters.size()),
                          static_cast<std::int32_t>(problem.characters.size())});
    for (char32_t character : problem.characters)
      last_characters.push_back(static_cast<std::int32_t>(character));
  }
  last_line_sizes.clear();
  for (const LineSize& line : last_conversion.report.lines)
    last_line_sizes.insert(last_line_sizes.end(), {line.size, line.limit});
}

void append_names(std::string& json, const char* key, const std::vector<std::string>& names) {
  json += std::string("\"") + key + "\":[";
  for (std::size_t k = 0; k < names.size(); ++k)
    json += (k == 0 ? "\"" : ",\"") + names[k] + "\"";
  json += "]";
}

void append_number(std::string& json, const char* key, std::size_t number) {
  json += std::string(",\"") + key + "\":" + std::to_string(number);
}

// What the script knows of the program by name: the problem kinds and the
// refusals among them by their numbers, the ways a file opens, and the
// limits, as JSON.
std::string names_for_script() {
  std::vector<std::string> kinds, refusals, opened_as;
  for (ProblemKind kind : PROBLEM_KINDS) {
    assert(static_cast<std::size_t>(kind) == kinds.size() && "PROBLEM_KINDS in their order");
    kinds.push_back(problem_kind_name(kind));
    if (is_refusal(kind)) refusals.push_back(problem_kind_name(kind));
  }
  for (OpenedAs way : OPENED_AS) {
    assert(static_cast<std::size_t>(way) == opened_as.size() && "OPENED_AS in their order");
    opened_as.push_back(opened_as_name(way));
  }
  std::string json = "{";
  append_names(json, "kinds", kinds);
  json += ",";
  append_names(json, "refusals", refusals);
  json += ",";
  append_names(json, "opened_as", opened_as);
  json += ",";
  append_names(json, "problem_fields", PROBLEM_FIELDS);
  // A name with its line feed: the bytes before it.
  json += ",\"limits\":{\"name_bytes\":" + std::to_string(name_limit(true));
  append_number(json, "line_bytes", record_text_limit(true));
  append_number(json, "text_bytes", record_text_limit(false));
  append_number(json, "records", static_cast<std::size_t>(MAX_RECORDS));
  append_number(json, "file_bytes", MAX_OPENED_TEXT_BYTES);
  json += "}}";
  return json;
}

std::string names_json;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* quibmake_names() {
  if (names_json.empty()) names_json = names_for_script();
  return names_json.c_str();
}

// Checks the editor's text, UTF-8 with lines ended by a line feed.
EMSCRIPTEN_KEEPALIVE void quibmake_convert_text(const char* file_name, const unsigned char* text,
                                                std::size_t size) {
  keep(convert_text_for_page(file_name, view(text, size)));
}

// The editor's text composed as the program composes every text, to be
// checked in place of the text as typed.
EMSCRIPTEN_KEEPALIVE const char* quibmake_compose(const unsigned char* text, std::size_t size) {
  last_composed = composed_text(view(text, size));
  return last_composed.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_composed_size() { return last_composed.size(); }

// Checks a question file's own bytes.
EMSCRIPTEN_KEEPALIVE void quibmake_convert_bytes(const char* file_name,
                                                 const unsigned char* bytes, std::size_t size) {
  keep(convert_for_page(file_name, std::string(view(bytes, size))));
}

EMSCRIPTEN_KEEPALIVE const char* quibmake_texts() { return last_conversion.texts.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_texts_size() { return last_conversion.texts.size(); }
EMSCRIPTEN_KEEPALIVE int quibmake_ending() {
  return static_cast<int>(last_conversion.outcome.ending);
}
EMSCRIPTEN_KEEPALIVE int quibmake_question_count() {
  return last_conversion.outcome.question_count();
}
EMSCRIPTEN_KEEPALIVE int quibmake_handheld() { return last_conversion.handheld ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int quibmake_offers_database() {
  return last_conversion.offers_database ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_database_name() {
  return last_conversion.database_name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_database() { return last_conversion.database.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_database_size() {
  return last_conversion.database.size();
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_question_file() {
  return last_conversion.question_file.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_question_file_size() {
  return last_conversion.question_file.size();
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* quibmake_problems() { return last_problems.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_problem_count() {
  return last_problems.size() / PROBLEM_FIELDS.size();
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* quibmake_problem_characters() {
  return last_characters.data();
}
EMSCRIPTEN_KEEPALIVE int quibmake_offers_question_file() {
  return last_conversion.offers_question_file ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const std::int32_t* quibmake_line_sizes() { return last_line_sizes.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_line_count() { return last_line_sizes.size() / 2; }

// The preview of the last conversion's database: its records, and one
// text at a time, the name as record -1.
EMSCRIPTEN_KEEPALIVE int quibmake_preview_records() {
  return last_conversion.offers_database ? record_count(last_database) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_preview_text(int index) {
  last_shown = index < 0 ? shown_name(last_database) : shown_record(last_database, index);
  return last_shown.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_preview_text_size() { return last_shown.size(); }

// Opens a file: what the editor then holds, and the question file to
// convert until it is edited.
EMSCRIPTEN_KEEPALIVE int quibmake_open(const char* file_name, const unsigned char* bytes,
                                       std::size_t size) {
  last_opening = open_for_page(file_name, view(bytes, size));
  last_opening_messages.clear();
  for (const std::string& message : last_opening.messages) last_opening_messages += message;
  return static_cast<int>(last_opening.opened_as);
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_opened_text() { return last_opening.text.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_opened_text_size() { return last_opening.text.size(); }
EMSCRIPTEN_KEEPALIVE const char* quibmake_opened_question_file() {
  return last_opening.question_file.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_opened_question_file_size() {
  return last_opening.question_file.size();
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_opened_name() {
  return last_opening.file_name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* quibmake_opened_messages() {
  return last_opening_messages.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t quibmake_opened_messages_size() {
  return last_opening_messages.size();
}

}  // extern "C"
