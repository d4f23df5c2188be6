#include "convert/opening.h"

#include <utility>

#include "convert/conversion.h"
#include "convert/ending_message.h"
#include "convert/output_path.h"
#include "io/same_file.h"

namespace {

ConversionOutcome open_and_convert(PathView input_path, FileSystem& files,
                                   Console& console) {
  ConversionOutcome outcome;
  outcome.database_path = derive_output_path(input_path);

  ReadingFile question_file(files, input_path);
  if (!question_file.is_open()) {
    outcome.ending = ConversionEnding::could_not_open_input;
    return outcome;
  }
  // quiz.pdb derives quiz.pdb, and QUIZ.PDB derives QUIZ.pdb, which a file
  // system that ignores case takes for the same file: replacing the
  // database would throw away the very file it is made from.
  if (would_replace_open_file(files, question_file.handle(), input_path,
                              outcome.database_path)) {
    outcome.ending = ConversionEnding::would_overwrite_input;
    return outcome;
  }
  Replacement replacement(files, outcome.database_path);
  if (!replacement.is_open()) {
    outcome.ending = ConversionEnding::could_not_open_output;
    outcome.replacement = replacement.report();
    return outcome;
  }
  ConversionOutcome converted = run_conversion(
      files, console, input_path, std::move(outcome.database_path), question_file, replacement);
  // Now, so that a temporary file that stays is in the report.
  replacement.discard();
  converted.replacement = replacement.report();
  return converted;
}

}  // namespace

ConversionOutcome convert_question_file(PathView input_path, FileSystem& files,
                                        Console& console) {
  ConversionOutcome outcome = open_and_convert(input_path, files, console);
  print_ending_message(console, outcome);
  print_replacement_report(console, outcome);
  return outcome;
}
