#include "convert/opening.h"

#include "convert/output_path.h"
#include "convert/conversion.h"
#include "convert/texts.h"

void convert_question_file(PathView input_path, FileSystem& files,
                           Console& console) {
  Path output_path = derive_output_path(input_path);

  FileHandle question_file = files.open_for_reading(input_path);
  if (question_file == NO_FILE) {
    print(console, COULD_NOT_OPEN_INPUT);
    return;
  }
  // quiz.pdb derives quiz.pdb: replacing the database would throw away the
  // very file it is made from.
  if (files.is_same_file(question_file, output_path)) {
    print(console, WOULD_OVERWRITE_INPUT);
    files.close(question_file);
    return;
  }
  FileHandle replacement = files.create_replacement(output_path);
  if (replacement == NO_FILE) {
    print(console, COULD_NOT_OPEN_OUTPUT);
    files.close(question_file);
    return;
  }
  run_conversion(files, console, input_path, output_path, question_file,
                 replacement);
}
