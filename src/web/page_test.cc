// The page's entry on a few question files: the texts it shows, the
// database it offers and the preview it reads back from that database.

#include "web/page.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/database_bytes.h"

namespace {

struct PageCase {
  const char* title;
  std::string file_name;
  std::string question_file;
  std::string texts;
  std::string message;
  std::string database_name;  // empty: no database offered
  std::string preview_name;
  std::vector<std::string> preview_records;
};

const PageCase CASES[] = {
    {"worked example", "quiz.txt", "Demo\r\n2+2?\r\n4",
     "quiz.txt quiz.pdb Demo\n0\n1\nQuestions converted: 1\n",
     "Questions converted: 1", "quiz.pdb", "Demo", {"2+2?", "4"}},
    // The question file and the database live apart, so the one name
    // serves both.
    {"question file named quiz.pdb", "quiz.pdb", "N\nq",
     "quiz.pdb quiz.pdb N\n0\nQuestions converted: 0\n",
     "Questions converted: 0", "quiz.pdb", "N", {"q"}},
    // The refusal follows the echo on its line: the message starts after it.
    {"empty name", "my quiz.txt", "",
     "my quiz.txt my quiz.pdb Database name invalid\n", "Database name invalid", "", "",
     {}},
    {"record line too long", "q", "N\n" + std::string(201, 'x') + "\n",
     "q q.pdb N\n0\nLine data too long at record : 1 \n",
     "Line data too long at record : 1 ", "", "", {}},
    // A file name's control characters cannot break the lines of the
    // texts; the name line is shown in the handheld's characters.
    {"names in their display", "a\nb\x1b.txt", "Caf\xE9 \x80\x81\x01\nr\x9F\xFF",
     "a?b?.txt a?b?.pdb Caf\xC3\xA9 \xE2\x82\xAC\xEF\xBF\xBD?\n0\nQuestions converted: 0\n",
     "Questions converted: 0", "a\nb\x1b.pdb", "Caf\xC3\xA9 \xE2\x82\xAC\xEF\xBF\xBD?",
     {"r\xC5\xB8\xC3\xBF"}},
};

TEST(Page, Conversions) {
  for (const PageCase& c : CASES) {
    SCOPED_TRACE(c.title);
    PageConversion result = convert_for_page(c.file_name, c.question_file);
    EXPECT_EQ(result.texts, c.texts);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.converted, !c.database_name.empty());
    EXPECT_EQ(result.database_name, c.database_name);
    EXPECT_EQ(result.preview_name, c.preview_name);
    EXPECT_EQ(result.preview_records, c.preview_records);
    EXPECT_EQ(result.database.empty(), !result.converted);
  }
  EXPECT_EQ(convert_for_page("quiz.txt", "Demo\r\n2+2?\r\n4").database, DEMO_DATABASE);
}

}  // namespace
