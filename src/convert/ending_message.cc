#include "convert/ending_message.h"

#include <cassert>

#include "convert/texts.h"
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
