#include "convert/conversion.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "convert/progress_lines.h"
#include "convert/texts.h"
#include "convert/utf8_evidence.h"
#include "os/platform/platform.h"
#include "questions/limits.h"
#include "pdb/layout.h"
#include "pdb/writer.h"
#include "questions/limits.h"
#include "questions/question_lines.h"

static_assert(MAX_NAME_LENGTH < NAME_FIELD_SIZE,
              "the name field keeps a zero byte after the longest name");
static_assert(MAX_RECORDS <= UINT16_MAX, "numRecords is a 16-bit field");
static_assert(MAX_TEXT_LENGTH + 1 <= INT16_MAX, "a text size fits 16 bits");

namespace {

// What the first pass learns and the writing needs: the name, the number
// of records and the text size of each. The texts are read again.
struct Measurement {
  unsigned char name[MAX_NAME_LENGTH];
  std::size_t name_length = 0;
  int record_count = 0;
  std::int16_t text_sizes[MAX_RECORDS];
};

// The text and the zero byte that ends it in the database.
std::int16_t text_size(const RecordLine& record) {
  return static_cast<std::int16_t>(record.length + 1);
}

void print_echo(Console& console, PathView input_path, PathView output_path,
                const NameLine& name) {
  console.write_path(input_path);
  print(console, ECHO_SEPARATOR);
  console.write_path(output_path);
  print(console, ECHO_SEPARATOR);
  if (name.length > 0) console.write_name(name.bytes, name.length);
}

// The first pass: echoes the paths and the name, prints one progress line
// for each record line and keeps its text size, and tells whether the
// texts look like UTF-8. False where the question file is refused or
// cannot be read, with `outcome` saying why.
bool measure(FileSystem& files, Console& console, PathView input_path,
             ReadingHandle question_file, Measurement& measured,
             ConversionOutcome& outcome) {
  QuestionLines lines(files, question_file,
                      QUESTION_FILES_MAY_BE_UTF8 ? AsciiLines::told : AsciiLines::untold);
  NameLine name = lines.read_name_line();
  if (name.status == NameLineStatus::read_failed) {
    outcome.ending = ConversionEnding::could_not_read_input;
    return false;
  }
  print_echo(console, input_path, outcome.database_path, name);
  if (name.status == NameLineStatus::refused) {
    outcome.ending = ConversionEnding::name_invalid;
    return false;
  }
  std::copy(name.bytes, name.bytes + name.length, measured.name);
  measured.name_length = name.length;
  Utf8Evidence utf8;
  if (QUESTION_FILES_MAY_BE_UTF8)
    utf8.see(name.bytes, name.length, name.beyond_ascii, name.ends_file_line);

  ProgressLines progress(console);
  for (;;) {
    RecordLine record = lines.next_record_line();
    switch (record.status) {
      case RecordLineStatus::record_read:
        progress.print_next();
        measured.text_sizes[record.index] = text_size(record);
        if (QUESTION_FILES_MAY_BE_UTF8)
          utf8.see(record.text, record.length, record.beyond_ascii, record.ends_file_line);
        break;
      case RecordLineStatus::end_of_text:
        measured.record_count = record.index;
        outcome.utf8_line = utf8.utf8_line();
        return true;
      case RecordLineStatus::read_failed:
        outcome.ending = ConversionEnding::could_not_read_input;
        return false;
      case RecordLineStatus::line_too_long:
      case RecordLineStatus::too_many_records:
        progress.print_next();
        outcome.ending = record.status == RecordLineStatus::line_too_long
                             ? ConversionEnding::line_too_long
                             : ConversionEnding::too_many_records;
        outcome.record_line = record.index + 1;
        return false;
    }
  }
}

bool write_front(DatabaseWriter& database, const Measurement& measured) {
  DatabaseHeader header = fill_database_header(
      measured.name, measured.name_length, measured.record_count);
  return database.write_front(header, measured.text_sizes);
}

enum class RecordsWritten { all, read_failed, write_failed, input_changed };

// The second pass must meet the very lines that the first one measured:
// the record list already promises their sizes.
RecordsWritten write_records(FileSystem& files, ReadingHandle question_file,
                             DatabaseWriter& database, const Measurement& measured) {
  QuestionLines lines(files, question_file);
  if (lines.read_name_line().status == NameLineStatus::read_failed)
    return RecordsWritten::read_failed;
  for (;;) {
    RecordLine record = lines.next_record_line();
    switch (record.status) {
      case RecordLineStatus::record_read:
        break;
      case RecordLineStatus::end_of_text:
        return record.index == measured.record_count ? RecordsWritten::all
                                                     : RecordsWritten::input_changed;
      case RecordLineStatus::read_failed:
        return RecordsWritten::read_failed;
      case RecordLineStatus::line_too_long:
      case RecordLineStatus::too_many_records:
        return RecordsWritten::input_changed;
    }
    if (record.index >= measured.record_count ||
        text_size(record) != measured.text_sizes[record.index])
      return RecordsWritten::input_changed;
    if (!database.write_record(record.text, record.length))
      return RecordsWritten::write_failed;
  }
}

ConversionEnding ending_of(RecordsWritten written) {
  switch (written) {
    case RecordsWritten::all:
      return ConversionEnding::converted;
    case RecordsWritten::read_failed:
      return ConversionEnding::could_not_read_input;
    case RecordsWritten::write_failed:
      return ConversionEnding::could_not_write_output;
    case RecordsWritten::input_changed:
      break;
  }
  return ConversionEnding::input_changed;
}

// The identity of the open question file, or none where the file system
// cannot tell one.
std::optional<FileIdentity> identity_of(FileSystem& files, ReadingHandle question_file) {
  FileIdentity identity;
  if (!files.identify(question_file, identity)) return std::nullopt;
  return identity;
}

enum class QuestionFileState { unchanged, changed, unreadable };

// Whether the open question file is still the one, in the same state, that
// the conversion began with. Where the file system could not tell at the
// start, nothing here tells a change, and the second pass alone compares
// what it reads with what the first one measured: the record count and
// every text size. A file that could be told at the start and no longer
// can is one that could not be read, not one that changed.
QuestionFileState state_of(FileSystem& files, ReadingHandle question_file,
                           const std::optional<FileIdentity>& at_start) {
  if (!at_start) return QuestionFileState::unchanged;
  std::optional<FileIdentity> now = identity_of(files, question_file);
  if (!now) return QuestionFileState::unreadable;
  return *now == *at_start ? QuestionFileState::unchanged : QuestionFileState::changed;
}

// What the second pass comes to where the question file is not as it was.
RecordsWritten written_from(QuestionFileState state) {
  return state == QuestionFileState::changed ? RecordsWritten::input_changed
                                             : RecordsWritten::read_failed;
}

}  // namespace

ConversionOutcome run_conversion(FileSystem& files, Console& console,
                                 PathView input_path, Path output_path,
                                 ReadingFile& question_file, Replacement& replacement) {
  ConversionOutcome outcome;
  outcome.database_path = std::move(output_path);
  std::optional<FileIdentity> at_start = identity_of(files, question_file.handle());
  Measurement measured;
  bool measured_all = measure(files, console, input_path, question_file.handle(),
                              measured, outcome);
  QuestionFileState state = state_of(files, question_file.handle(), at_start);
  question_file.close();
  if (!measured_all) return outcome;
  if (state != QuestionFileState::unchanged) {
    outcome.ending = ending_of(written_from(state));
    return outcome;
  }

  outcome.record_count = measured.record_count;
  print(console, QUESTIONS_CONVERTED);
  print_number(console, outcome.question_count(), QUESTIONS_CONVERTED_END);

  DatabaseWriter database(replacement);
  if (!write_front(database, measured)) {
    outcome.ending = ConversionEnding::could_not_write_output;
    return outcome;
  }

  ReadingFile second_pass(files, input_path);
  if (!second_pass.is_open()) {
    outcome.ending = ConversionEnding::could_not_open_input;
    return outcome;
  }
  state = state_of(files, second_pass.handle(), at_start);
  RecordsWritten written = state == QuestionFileState::unchanged
                               ? write_records(files, second_pass.handle(), database, measured)
                               : written_from(state);
  if (written == RecordsWritten::all) {
    state = state_of(files, second_pass.handle(), at_start);
    if (state != QuestionFileState::unchanged) written = written_from(state);
  }
  second_pass.close();
  if (written == RecordsWritten::all && !database.finish())
    written = RecordsWritten::write_failed;

  outcome.ending = ending_of(written);
  if (written == RecordsWritten::all && !replacement.commit())
    outcome.ending = ConversionEnding::could_not_write_output;
  return outcome;
}
