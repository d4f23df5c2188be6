#include "web/page.h"

#include <cassert>

#include "app/opening.h"
#include "memory_file_system.h"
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
  // The database folder holds the database when the conversion finished,
  // and nothing when it refused.
  const std::string database_folder = PageFiles::database_path("");
  for (auto& [path, bytes] : memory.files) {
    if (path.compare(0, database_folder.size(), database_folder) != 0) continue;
    assert(!result.converted);
    result.converted = true;
    result.database_name = path.substr(database_folder.size());
    result.database = std::move(bytes);
  }
  if (result.converted) {
    bool read = preview_database(result.database, result.preview_name,
                                 result.preview_records);
    assert(read);
    (void)read;
  }
  return result;
}
