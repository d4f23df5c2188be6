/*
 * Derives the database path, opens the question file, checks that the two are not one file, and
 * only then creates the database and hands both handles to run_conversion. A refused or unreadable
 * path therefore creates no database.
 */
#include "app/opening.h"

#include <string>

#include "app/output_path.h"
#include "convert/conversion.h"
#include "questions/question_file.h"

void convert_question_file(int /*argc*/, char** argv, FileSystem& files,
                           Console& console) {
  // Read without a look at the argument count, so the caller must have made sure that argv[1]
  // exists.
  const char* input_path = argv[1];
  std::string output_path = derive_output_path(input_path);

  FileHandle question_file = open_question_file(files, input_path);
  if (question_file == NO_FILE) {
    print(console, COULD_NOT_OPEN_INPUT);
    return;
  }
  // quiz.pdb derives quiz.pdb: creating the database would empty the very
  // file it is made from.
  if (files.is_same_file(question_file, output_path.c_str())) {
    print(console, "Output file would overwrite input file\n");
    files.close(question_file);
    return;
  }
  FileHandle database_file = files.create_for_writing(output_path.c_str());
  if (database_file == NO_FILE) {
    print(console, "Could not open output file\n");
    files.close(question_file);
    return;
  }
  run_conversion(files, console, input_path, output_path.c_str(), question_file,
                 database_file);
}
