#include "web/page.h"

#include <algorithm>
#include <utility>

#include "convert/opening.h"
#include "io/memory_file_system.h"
#include "web/page_console.h"
#include "web/page_files.h"
#include "web/page_text.h"

namespace {

const char NO_DATABASE_WHILE_OUTSIDE[] =
    "The text holds characters that the handheld does not have (see the problems).\n"
    "There is no database until they are mended.\n";

}  // namespace

PageConversion convert_for_page(std::string_view file_name, std::string question_file) {
  MemoryFileSystem memory;
  std::string& stored = memory.files[PageFiles::question_path(file_name)];
  stored = std::move(question_file);
  PageFiles files(memory);
  PageConsole console;

  PageConversion result;
  result.outcome = convert_question_file(file_name, files, console);
  result.texts = std::move(console.text);
  result.database_name = result.outcome.database_path;
  if (result.outcome.ending == ConversionEnding::converted) {
    auto database = memory.files.find(PageFiles::database_path(result.database_name));
    if (database != memory.files.end()) result.database = std::move(database->second);
  }
  result.offers_database = result.outcome.ending == ConversionEnding::converted;
  result.offers_question_file = result.outcome.ending != ConversionEnding::would_overwrite_input;
  result.report = report_question_file(stored, result.outcome);
  result.question_file = std::move(stored);
  return result;
}

PageConversion convert_text_for_page(std::string_view file_name, std::string_view text) {
  QuestionFileBytes bytes = question_file_of_text(text);
  PageConversion result = convert_for_page(file_name, std::move(bytes.bytes));
  if (bytes.handheld) return result;
  // The limits are measured on the handheld's bytes, one a character; what
  // is saved is the text's UTF-8, and nothing is shown as the handheld would
  // garble it.
  result.handheld = false;
  result.offers_database = false;
  result.database.clear();
  result.question_file = std::move(bytes.saved);
  result.texts = NO_DATABASE_WHILE_OUTSIDE;
  std::vector<Problem>& problems = result.report.problems;
  std::vector<Problem> outside;
  for (OutsideCharacters& line : bytes.outside) {
    Problem problem;
    problem.kind = ProblemKind::outside_characters;
    problem.line = line.line;
    problem.column = line.column;
    problem.characters = std::move(line.characters);
    outside.push_back(std::move(problem));
  }
  problems.insert(problems.begin(), outside.begin(), outside.end());
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return result;
}
