#include "convert/conversion.h"

#include <cstdint>

#include "pdb/layout.h"
#include "pdb/writer.h"
#include "questions/question_file.h"
#include "questions/reader.h"
#include "questions/record_lines.h"

static_assert(RECORD_TEXT_SIZE - 1 <= MAX_RECORD_TEXT_LENGTH,
              "every text the reader accepts must fit a record");
static_assert(MAX_RECORDS <= UINT16_MAX, "numRecords is a 16-bit field");

namespace {

constexpr std::string_view COULD_NOT_READ_INPUT = "Could not read input file\n";
constexpr std::string_view COULD_NOT_WRITE_OUTPUT = "Could not write output file\n";
constexpr std::string_view INPUT_CHANGED = "Input file changed during conversion\n";

// What the first pass learns and the writing needs: the name, the number
// of records and the text size of each. The texts are read again.
struct Measurement {
  DatabaseName name;
  int record_count = 0;
  std::int16_t text_sizes[MAX_RECORDS];
};

bool measure(FileSystem& files, Console& console, const char* input_path,
             const char* output_path, FileHandle question_file,
             Measurement& measured) {
  TextReader reader(files, question_file);
  switch (read_name_line(reader, console, input_path, output_path, measured.name)) {
    case NameLineStatus::accepted:
      break;
    case NameLineStatus::refused:
      return false;
    case NameLineStatus::read_failed:
      print(console, COULD_NOT_READ_INPUT);
      return false;
  }
  int record_counter = -1;
  for (;;) {
    RecordText text;
    switch (next_record_line(reader, console, true, record_counter, text)) {
      case RecordLineStatus::record_read:
        measured.text_sizes[record_counter] =
            static_cast<std::int16_t>(text_size(text));
        break;
      case RecordLineStatus::end_of_text:
        measured.record_count = record_counter + 1;
        return true;
      case RecordLineStatus::read_failed:
        print(console, COULD_NOT_READ_INPUT);
        return false;
      case RecordLineStatus::line_too_long:
      case RecordLineStatus::too_many_records:
        return false;
    }
  }
}

bool write_front(FileSystem& files, FileHandle database_file,
                 const Measurement& measured) {
  RecordEntry record_list[MAX_RECORDS];
  compute_record_offsets(measured.record_count, measured.text_sizes, record_list);
  DatabaseHeader header = fill_database_header(
      measured.name.bytes, measured.name.length, measured.record_count);
  return write_database_header(files, database_file, header) &&
         write_record_list(files, database_file, record_list,
                           measured.record_count);
}

enum class RecordsWritten { all, read_failed, write_failed, input_changed };

// The second pass must meet the very lines that the first one measured:
// the record list already promises their sizes.
RecordsWritten write_records(FileSystem& files, FileHandle question_file,
                             FileHandle database_file, Console& console,
                             const Measurement& measured) {
  TextReader reader(files, question_file);
  if (skip_name_line(reader) == LineStatus::read_failed)
    return RecordsWritten::read_failed;
  int unused_counter = 0;
  for (int k = 0;; ++k) {
    RecordText text;
    switch (next_record_line(reader, console, false, unused_counter, text)) {
      case RecordLineStatus::record_read:
        break;
      case RecordLineStatus::end_of_text:
        return k == measured.record_count ? RecordsWritten::all
                                          : RecordsWritten::input_changed;
      case RecordLineStatus::read_failed:
        return RecordsWritten::read_failed;
      case RecordLineStatus::line_too_long:
      case RecordLineStatus::too_many_records:
        return RecordsWritten::input_changed;
    }
    if (k >= measured.record_count || text_size(text) != measured.text_sizes[k])
      return RecordsWritten::input_changed;
    if (!write_record(files, database_file, text.bytes, text.length))
      return RecordsWritten::write_failed;
  }
}

}  // namespace

void run_conversion(FileSystem& files, Console& console, const char* input_path,
                    const char* output_path, FileHandle question_file,
                    FileHandle database_file) {
  Measurement measured;
  bool measured_all =
      measure(files, console, input_path, output_path, question_file, measured);
  files.close(question_file);
  if (!measured_all) {
    files.close(database_file);
    return;
  }

  print(console, "Questions converted: ");
  print_number(console, measured.record_count / 2, "\n");

  if (!write_front(files, database_file, measured)) {
    print(console, COULD_NOT_WRITE_OUTPUT);
    files.close(database_file);
    return;
  }

  question_file = open_question_file(files, input_path);
  if (question_file == NO_FILE) {
    print(console, COULD_NOT_OPEN_INPUT);
    files.close(database_file);
    return;
  }
  RecordsWritten written =
      write_records(files, question_file, database_file, console, measured);
  files.close(question_file);
  bool closed = files.close(database_file);

  switch (written) {
    case RecordsWritten::all:
      if (!closed) print(console, COULD_NOT_WRITE_OUTPUT);
      break;
    case RecordsWritten::read_failed:
      print(console, COULD_NOT_READ_INPUT);
      break;
    case RecordsWritten::write_failed:
      print(console, COULD_NOT_WRITE_OUTPUT);
      break;
    case RecordsWritten::input_changed:
      print(console, INPUT_CHANGED);
      break;
  }
}
