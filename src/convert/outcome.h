#ifndef QUIBMAKE_CONVERT_OUTCOME_H
#define QUIBMAKE_CONVERT_OUTCOME_H

#include "io/file_system.h"

// How a conversion ended: each ending but the first prints its own message
// as the conversion's last text.
enum class ConversionEnding {
  converted,
  could_not_open_input,
  would_overwrite_input,
  could_not_open_output,
  name_invalid,
  line_too_long,
  too_many_records,
  could_not_read_input,
  could_not_write_output,
  input_changed,
};

// What a run of convert_question_file did, for whoever drives it: the
// texts it printed say the same to the user.
struct ConversionOutcome {
  ConversionEnding ending = ConversionEnding::converted;
  // Derived from the question file's path before anything is opened.
  Path database_path;
  // The record lines the first pass measured; 0 until it measured them all.
  int record_count = 0;
  // line_too_long and too_many_records: the refused record line, counted
  // from 1 as its message counts it.
  int record_line = 0;
  // What the database's replacement told besides: what the new database
  // did not keep (told only once it is in place), and a temporary file
  // left behind.
  ReplacementReport replacement;
  // Where the first pass read every line and the texts look like UTF-8
  // (convert/utf8_evidence.h): the first line of the file, counted from
  // 1, that holds a character beyond ASCII; else 0. The bytes are
  // converted as they stand all the same.
  int utf8_line = 0;

  // The number that "Questions converted: " reports.
  int question_count() const { return record_count / 2; }
};

#endif
