#include "web/page.h"

#include <cassert>

#include "convert/opening.h"
#include "convert/output_path.h"
#include "memory/memory_file_system.h"
#include "web/page_console.h"
#include "web/page_files.h"
#include "web/preview.h"

namespace {

std::string last_message(const std::string& texts, std::size_t echo_end) {
  std::size_t end = texts.size();
  if (end > 0 && texts[end - 1] == '\n') --end;
  std::size_t line_start = texts.rfind('\n', end == 0 ? 0 : end - 1);
  std::size_t start = line_start == std::string::npos ? 0 : line_start + 1;
  if (start < echo_end) start = echo_end;
  return start < end ? texts.substr(start, end - start) : std::string();
}

}  // namespace

PageConversion convert_for_page(std::string_view file_name,
                                std::string_view question_file) {
  MemoryFileSystem memory;
  memory.files[PageFiles::question_path(file_name)] = std::string(question_file);
  PageFiles files(memory);
  PageConsole console;
  convert_question_file(file_name, files, console);

  PageConversion result;
  result.texts = std::move(console.text);
  result.message = last_message(result.texts, console.echo_end);
  // The database is there when the conversion finished; a refusal leaves
  // nothing in its place.
  const Path database_name = derive_output_path(file_name);
  auto database = memory.files.find(PageFiles::database_path(database_name));
  if (database != memory.files.end()) {
    result.converted = true;
    result.database_name = database_name;
    result.database = std::move(database->second);
  }
  if (result.converted) {
    bool read = preview_database(result.database, result.preview_name,
                                 result.preview_records);
    assert(read);
    (void)read;
  }
  return result;
}
