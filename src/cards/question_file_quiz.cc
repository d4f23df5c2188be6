#include "cards/question_file_quiz.h"

#include <optional>
#include <utility>

#include "cards/handheld_bytes.h"

QuestionFileQuiz quiz_of_question_file(std::string_view bytes, bool replace) {
  DeckCharacters read = deck_characters(bytes);
  QuizFile quiz;
  DeckPosition position{1, 1};
  for (char32_t c : read.characters) {
    if (c == U'\n') {
      quiz.bytes += "\r\n";
      ++position.line;
      position.column = 1;
      continue;
    }
    std::optional<QuizProblemKind> refusal = append_handheld(quiz.bytes, c, replace);
    if (refusal) {
      quiz.refused = true;
      quiz.problems.push_back({*refusal, position, 0, c, 0, 0});
    }
    ++position.column;
  }
  if (quiz.refused) quiz.bytes.clear();
  return {std::move(quiz), read.encoding};
}
