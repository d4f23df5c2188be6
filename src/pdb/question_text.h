#ifndef QUIBMAKE_PDB_QUESTION_TEXT_H
#define QUIBMAKE_PDB_QUESTION_TEXT_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdb/reader.h"

// What of a database no question file can give back as it stands. Each is
// still written, in its place, so that questions and answers stay paired.
enum class Unwritable {
  // A line feed or 0x1A would end the line or the text: written as a blank.
  name_blanked,
  text_blanked,
  // Written as they stand, so that quibmake refuses them with its own
  // message.
  name_empty,
  name_too_long,
  text_too_long,
  too_many_records,
};

struct UnwritablePart {
  Unwritable kind = Unwritable::name_blanked;
  // The record, counted from 1; 0 for the name. For too_many_records the
  // first record past the limit, and last_record the last one.
  int record = 0;
  int last_record = 0;
  // The text's length, for text_too_long.
  std::size_t length = 0;
};

struct QuestionText {
  std::string text;
  std::vector<UnwritablePart> unwritable;
};

// The question file that quibmake turns back into the same database, its
// lines ended by `line_end`, "\n" or "\r\n" (QUESTION_FILE_LINE_END,
// os/platform.h): with "\n" the very bytes for every database that
// quibmake writes from a file of such lines.
QuestionText question_text(const Database& database, std::string_view line_end);

// The same text handed to `part` a piece at a time, each of about
// QUESTION_TEXT_PART bytes and the last one shorter, so that a writer
// needs no buffer as large as the whole text; what is unwritable is
// returned, as a whole.
constexpr std::size_t QUESTION_TEXT_PART = 64 * 1024;
std::vector<UnwritablePart> question_text_in_parts(
    const Database& database, std::string_view line_end,
    const std::function<void(std::string_view part)>& part);

#endif
