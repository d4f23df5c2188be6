#ifndef QUIBMAKE_WEB_PAGE_H
#define QUIBMAKE_WEB_PAGE_H

#include <string>
#include <string_view>
#include <vector>

// What the page shows for one question file.
struct PageConversion {
  // The texts that the program prints from the echo on, as UTF-8.
  std::string texts;
  // The last of them without its line feed: "Questions converted: N" or
  // the refusal. It starts after the echo, on whose line a refusal
  // follows when the name line has no line feed.
  std::string message;
  // Whether a database was made; only then do the next three hold it.
  bool converted = false;
  // The database's file name, derived from the question file's.
  std::string database_name;
  std::string database;
  // The database read back: its name and its record texts in the
  // handheld's characters, as UTF-8.
  std::string preview_name;
  std::vector<std::string> preview_records;
};

// Converts `question_file`, the bytes of the file that the browser names
// `file_name` (UTF-8), as the program converts a file of that name in the
// current folder. Every call starts from files in memory that hold only
// this one.
PageConversion convert_for_page(std::string_view file_name,
                                std::string_view question_file);

#endif
