#include "convert/ending_message.h"

#include <cassert>

#include "convert/texts.h"
#include "io/replacement_words.h"
#include "questions/limits.h"

void print_ending_message(Console& console, const ConversionOutcome& outcome) {
  switch (outcome.ending) {
    case ConversionEnding::converted:
      return;
    case ConversionEnding::could_not_open_input:
      return print(console, COULD_NOT_OPEN_INPUT);
    case ConversionEnding::would_overwrite_input:
      return print(console, WOULD_OVERWRITE_INPUT);
    case ConversionEnding::could_not_open_output:
      return print(console, COULD_NOT_OPEN_OUTPUT);
    case ConversionEnding::name_invalid:
      return print(console, NAME_INVALID);
    case ConversionEnding::line_too_long:
      assert(outcome.record_line >= 1);
      print(console, LINE_TOO_LONG);
      return print_number(console, outcome.record_line, LINE_TOO_LONG_END);
    case ConversionEnding::too_many_records:
      print(console, TOO_MANY_RECORDS);
      return print_number(console, MAX_RECORDS, TOO_MANY_RECORDS_END);
    case ConversionEnding::could_not_read_input:
      return print(console, COULD_NOT_READ_INPUT);
    case ConversionEnding::could_not_write_output:
      return print(console, COULD_NOT_WRITE_OUTPUT);
    case ConversionEnding::input_changed:
      return print(console, INPUT_CHANGED);
  }
}

void print_replacement_report(Console& console, const ConversionOutcome& outcome) {
  const ReplacementReport& report = outcome.replacement;
  if (outcome.ending == ConversionEnding::converted) {
    for (const ReplacementShortfall& shortfall : report.shortfalls) {
      ShortfallWords words = shortfall_words(shortfall.kind);
      console.write_path(outcome.database_path);
      print(console, PATH_END);
      print(console, WAS_WRITTEN_BUT);
      print(console, words.before);
      console.write_name(reinterpret_cast<const unsigned char*>(shortfall.attribute.data()),
                         shortfall.attribute.size());
      print(console, words.after);
      print(console, PATH_END);
      print(console, shortfall.reason);
      print(console, LINE_END);
    }
  }
  if (report.left_behind.empty()) return;
  print(console, TEMPORARY_LEFT);
  console.write_path(report.left_behind);
  print(console, TEMPORARY_LEFT_END);
  print(console, LINE_END);
}
