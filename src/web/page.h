#ifndef QUIBMAKE_WEB_PAGE_H
#define QUIBMAKE_WEB_PAGE_H

#include <string>
#include <string_view>

#include "convert/outcome.h"
#include "web/question_report.h"

// What the page shows for one question file.
struct PageConversion {
  // The texts that the program prints from the echo on, as UTF-8.
  std::string texts;
  ConversionOutcome outcome;
  // The question file that was converted, as the page saves it.
  std::string question_file;
  // False where the editor's text holds a character outside the handheld's
  // set: the question file is then its UTF-8, and no database is offered.
  bool handheld = true;
  // Only when it converted, and the question file is the handheld's.
  bool offers_database = false;
  // Not where the question file's own name is the database's (quiz.pdb):
  // no name is left to save it under.
  bool offers_question_file = true;
  // The database's file name, derived from the question file's as the
  // program derives it, and its bytes when it converted.
  std::string database_name;
  std::string database;
  QuestionReport report;
};

// Converts `question_file`, the bytes of a file that the browser names
// `file_name` (UTF-8), as the program converts a file of that name in the
// current folder. Every call starts from files in memory that hold only
// this one.
PageConversion convert_for_page(std::string_view file_name, std::string question_file);

// Converts the question file that the editor's text (UTF-8, lines ended by
// a line feed) becomes; a character outside the set is a problem at its
// line.
PageConversion convert_text_for_page(std::string_view file_name, std::string_view text);

#endif
