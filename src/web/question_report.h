#ifndef QUIBMAKE_WEB_QUESTION_REPORT_H
#define QUIBMAKE_WEB_QUESTION_REPORT_H

#include <string>
#include <string_view>
#include <vector>

#include "convert/outcome.h"

// What the page tells about a question file beside the conversion's own
// texts, each at its line as the editor counts lines: the editor breaks a
// line at a line feed, at a carriage return and line feed, and at a lone
// carriage return, and counts the name line as line 1.

enum class ProblemKind {
  // The refusals, as the outcome gives them.
  name_empty,
  name_too_long,     // length and limit in bytes
  line_too_long,     // length and limit in bytes: a line ended by its line feed
  text_too_long,     // the same of a last line, or of one cut by a zero byte
  too_many_records,  // length: the record lines; limit: MAX_RECORDS
  // Warnings: the conversion goes on.
  empty_record_line,
  question_without_answer,
  no_questions,
  carriage_returns_only,
  // Bytes that the editor cannot show as they stand, or that end what
  // quibmake reads early.
  lone_carriage_return,
  zero_byte,    // column: where in the line, counted from 1
  end_of_text,  // 0x1A: nothing after it is read
  // The characters of one line outside the handheld's set; reported by
  // page_text.
  outside_characters,  // characters: each once, in their order; column:
                       // the first's, in characters from 1
};

// Each kind's name, as the page's script knows it, and whether quibmake
// refuses the file for it.
constexpr ProblemKind PROBLEM_KINDS[] = {
    ProblemKind::name_empty,         ProblemKind::name_too_long,
    ProblemKind::line_too_long,      ProblemKind::text_too_long,
    ProblemKind::too_many_records,   ProblemKind::empty_record_line,
    ProblemKind::question_without_answer, ProblemKind::no_questions,
    ProblemKind::carriage_returns_only,   ProblemKind::lone_carriage_return,
    ProblemKind::zero_byte,          ProblemKind::end_of_text,
    ProblemKind::outside_characters,
};
const char* problem_kind_name(ProblemKind kind);
bool is_refusal(ProblemKind kind);

struct Problem {
  ProblemKind kind = ProblemKind::empty_record_line;
  int line = 0;
  int column = 0;
  int length = 0;
  int limit = 0;
  std::u32string characters;
};

// A line's size in the handheld's bytes and the limit it is held to; size
// -1 for an editor line that starts no line of the question file.
struct LineSize {
  int size = -1;
  int limit = 0;
};

struct QuestionReport {
  std::vector<Problem> problems;  // by line
  std::vector<LineSize> lines;    // one an editor line
};

// Reads `question_file` with the conversion's own reader, which tells
// where in the file each line stands, and finds each line's place in the
// editor from there; `outcome` is the conversion's of these very bytes.
QuestionReport report_question_file(std::string_view question_file,
                                    const ConversionOutcome& outcome);

#endif
