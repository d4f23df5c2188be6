#include "web/question_report.h"

#include <algorithm>
#include <cstring>

#include "io/memory_file_system.h"
#include "questions/limits.h"
#include "questions/reader.h"

namespace {

constexpr char LINE_FEED = '\n';
constexpr char CARRIAGE_RETURN = '\r';
// The one file of the memory that the report reads.
const char REPORTED_PATH[] = "question file";

// One line of the question file as the conversion cuts it.
struct CutLine {
  std::size_t start = 0;
  std::size_t end = 0;  // past its line feed, if it has one
  int editor_line = 0;
  // The text the limits hold: up to its first zero byte, without the line
  // feed.
  std::size_t text_length = 0;
  bool ends_in_line_feed = false;
  bool cut_by_zero = false;
};

// Whether the carriage return at `k` is a line break of its own in the
// editor, as no line feed follows it.
bool lone_carriage_return(std::string_view bytes, std::size_t k) {
  return k + 1 == bytes.size() || bytes[k + 1] != LINE_FEED;
}

// Where in [from, to) of `bytes` the first lone carriage return stands,
// or `to`.
std::size_t next_lone_carriage_return(std::string_view bytes, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to; ++k) {
    const void* cr = std::memchr(bytes.data() + k, CARRIAGE_RETURN, to - k);
    if (cr == nullptr) break;
    k = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data());
    if (lone_carriage_return(bytes, k)) return k;
  }
  return to;
}

// Counts the editor's line breaks in [from, to) of `bytes`: a line feed
// with or without its carriage return, and a lone carriage return.
int editor_breaks(std::string_view bytes, std::size_t from, std::size_t to) {
  int breaks = 0;
  for (std::size_t k = from; k < to;) {
    const void* found = std::memchr(bytes.data() + k, LINE_FEED, to - k);
    std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : to;
    for (std::size_t r = next_lone_carriage_return(bytes, k, end); r < end;
         r = next_lone_carriage_return(bytes, r + 1, end))
      ++breaks;
    if (found == nullptr) break;
    ++breaks;
    k = end + 1;
  }
  return breaks;
}

// The lines as the conversion's own reader cuts them, each with its place
// in the file; `text_end` gets where the text ends.
std::vector<CutLine> cut_lines(std::string_view bytes, std::size_t& text_end) {
  MemoryFileSystem memory;
  memory.files[REPORTED_PATH] = std::string(bytes);
  ReadingHandle file = memory.open_for_reading(REPORTED_PATH);
  std::vector<CutLine> lines;
  {
    TextReader reader(memory, file);
    int editor_line = 1;
    TextLine read;
    for (std::size_t start = 0; reader.read_text_line(read) == LineStatus::line_read;) {
      CutLine line;
      line.start = start;
      line.end = reader.place();
      line.editor_line = editor_line;
      line.ends_in_line_feed = read.ends_in_line_feed;
      line.cut_by_zero = read.length_before_zero < read.size;
      line.text_length = line.cut_by_zero    ? read.length_before_zero
                         : read.ends_in_line_feed ? read.size - 1
                                                  : read.size;
      editor_line += editor_breaks(bytes, start, line.end);
      start = line.end;
      lines.push_back(line);
    }
    text_end = reader.place();
  }
  memory.close(file);
  return lines;
}

// A line cut short by a zero byte is not ended by its line feed: the
// limits count the bytes before the zero.
bool ended_by_line_feed(const CutLine& line) {
  return line.ends_in_line_feed && !line.cut_by_zero;
}

void add(QuestionReport& report, ProblemKind kind, int line, std::size_t length = 0,
         std::size_t limit = 0, int column = 0) {
  Problem problem;
  problem.kind = kind;
  problem.line = line;
  problem.length = static_cast<int>(length);
  problem.limit = static_cast<int>(limit);
  problem.column = column;
  report.problems.push_back(problem);
}

// Where the editor shows the bytes otherwise than the conversion reads
// them.
void report_bytes(QuestionReport& report, std::string_view bytes, std::size_t text_end,
                  const std::vector<CutLine>& lines) {
  for (const CutLine& line : lines) {
    if (line.cut_by_zero)
      add(report, ProblemKind::zero_byte, line.editor_line, 0, 0,
          static_cast<int>(line.text_length) + 1);
    int editor_line = line.editor_line;
    for (std::size_t k = next_lone_carriage_return(bytes, line.start, line.end); k < line.end;
         k = next_lone_carriage_return(bytes, k + 1, line.end))
      add(report, ProblemKind::lone_carriage_return, editor_line++);
  }
  if (text_end < bytes.size())
    add(report, ProblemKind::end_of_text, 1 + editor_breaks(bytes, 0, text_end));
}

}  // namespace

const char* problem_kind_name(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::name_empty: return "name_empty";
    case ProblemKind::name_too_long: return "name_too_long";
    case ProblemKind::line_too_long: return "line_too_long";
    case ProblemKind::text_too_long: return "text_too_long";
    case ProblemKind::too_many_records: return "too_many_records";
    case ProblemKind::empty_record_line: return "empty_record_line";
    case ProblemKind::question_without_answer: return "question_without_answer";
    case ProblemKind::no_questions: return "no_questions";
    case ProblemKind::carriage_returns_only: return "carriage_returns_only";
    case ProblemKind::lone_carriage_return: return "lone_carriage_return";
    case ProblemKind::zero_byte: return "zero_byte";
    case ProblemKind::end_of_text: return "end_of_text";
    case ProblemKind::outside_characters: return "outside_characters";
  }
  return "";
}

bool is_refusal(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::name_empty:
    case ProblemKind::name_too_long:
    case ProblemKind::line_too_long:
    case ProblemKind::text_too_long:
    case ProblemKind::too_many_records:
      return true;
    default:
      return false;
  }
}

QuestionReport report_question_file(std::string_view bytes, const ConversionOutcome& outcome) {
  QuestionReport report;
  std::size_t text_end = 0;
  std::vector<CutLine> lines = cut_lines(bytes, text_end);
  int editor_lines = 1 + editor_breaks(bytes, text_end, bytes.size());
  if (!lines.empty())
    editor_lines += lines.back().editor_line - 1 + editor_breaks(bytes, lines.back().start, text_end);
  report.lines.resize(static_cast<std::size_t>(editor_lines));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    LineSize& size = report.lines[static_cast<std::size_t>(lines[k].editor_line - 1)];
    // A line cut at MAX_LINE_BYTES is one line in the editor, shown with
    // its first piece, which is the one refused.
    if (size.size >= 0) continue;
    size.size = static_cast<int>(lines[k].text_length);
    bool ended = ended_by_line_feed(lines[k]);
    size.limit = static_cast<int>(k == 0 ? name_limit(ended) : record_text_limit(ended));
  }

  const int record_lines = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
  switch (outcome.ending) {
    case ConversionEnding::name_invalid:
      if (lines.empty() || lines[0].text_length == 0)
        add(report, ProblemKind::name_empty, 1);
      else
        add(report, ProblemKind::name_too_long, 1, lines[0].text_length,
            name_limit(ended_by_line_feed(lines[0])));
      break;
    case ConversionEnding::line_too_long:
      if (outcome.record_line <= record_lines) {
        const CutLine& line = lines[static_cast<std::size_t>(outcome.record_line)];
        bool ended = ended_by_line_feed(line);
        add(report, ended ? ProblemKind::line_too_long : ProblemKind::text_too_long,
            line.editor_line, line.text_length, record_text_limit(ended));
      }
      break;
    case ConversionEnding::too_many_records:
      if (outcome.record_line <= record_lines)
        add(report, ProblemKind::too_many_records,
            lines[static_cast<std::size_t>(outcome.record_line)].editor_line,
            static_cast<std::size_t>(record_lines), MAX_RECORDS);
      break;
    default:
      break;
  }

  for (std::size_t k = 1; k < lines.size(); ++k)
    if (lines[k].text_length == 0 && !lines[k].cut_by_zero)
      add(report, ProblemKind::empty_record_line, lines[k].editor_line);
  if (record_lines % 2 == 1 && record_lines <= MAX_RECORDS)
    add(report, ProblemKind::question_without_answer, lines.back().editor_line);
  if (outcome.ending == ConversionEnding::converted && outcome.question_count() == 0)
    add(report, ProblemKind::no_questions, record_lines > 0 ? lines[1].editor_line : 1);
  bool has_carriage_return = std::memchr(bytes.data(), CARRIAGE_RETURN, bytes.size()) != nullptr;
  bool has_line_feed = std::memchr(bytes.data(), LINE_FEED, bytes.size()) != nullptr;
  if (has_carriage_return && !has_line_feed)
    add(report, ProblemKind::carriage_returns_only, 1);
  report_bytes(report, bytes, text_end, lines);

  std::stable_sort(report.problems.begin(), report.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return report;
}
