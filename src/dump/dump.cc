#include "dump/dump.h"

#include <optional>
#include <string>

#include "cards/deck_writer.h"
#include "dump/command_line.h"
#include "dump/messages.h"
#include "dump/question_text.h"
#include "io/reading_file.h"
#include "io/guarded_output.h"
#include "io/whole_file.h"
#include "pdb/reader.h"

namespace {

constexpr int SUCCESS = 0;
constexpr int FAILURE = 1;

// Far more than any Quibbo database holds (quibmake's largest is 1.6 MB),
// and little enough to hold in memory on a 32-bit system.
constexpr std::size_t MAX_DATABASE_SIZE = 64 * 1024 * 1024;
bool print(OutputStream& stream, std::string_view text) { return stream.write_text(text); }

// What failed, and the system's reason for it.
std::string failed(std::string_view what, const std::string& reason) {
  std::string text(what);
  if (!reason.empty()) text += ": " + reason;
  return text;
}


std::string cannot_write_standard_output(const OutputStream& standard_output) {
  return message(failed("standard output cannot be written", standard_output.failure_reason()));
}

int dump(const DumpArguments& arguments, FileSystem& files,
         OutputStream& standard_output, OutputStream& standard_error) {
  PathView path = arguments.database;
  ReadingFile file(files, path);
  if (!file.is_open()) {
    print(standard_error, message(path, failed("cannot be opened", files.failure_reason())));
    return FAILURE;
  }
  // The question file takes the place of the old one only once it is
  // whole; a device or a pipe takes it as a stream. Replacing the database
  // would throw away the very file being read, also where -o names it in
  // another letter case or through another spelling of its folder.
  std::optional<GuardedOutput> output;
  if (arguments.to_file) output.emplace(files, arguments.output, DeviceOutput::written_as_stream);
  if (output && output->would_replace(file.handle(), path)) {
    output.reset();
    file.close();
    print(standard_error, message(arguments.output, "the output file is the database itself"));
    return FAILURE;
  }
  std::string bytes;
  // A file that is no Quibbo database is told by its header, or by a record
  // list that passes its end, before the rest of it is read.
  Database database;
  FileLoad loaded = load_whole_file(
      files, file.handle(), MAX_DATABASE_SIZE, bytes,
      [&database](std::string_view first_block, std::uint64_t size) {
        database = read_database_start(
            reinterpret_cast<const unsigned char*>(first_block.data()), first_block.size(), size);
        return database.refusal != DatabaseRefusal::none;
      });
  std::string read_failure = files.failure_reason();
  file.close();
  if (loaded == FileLoad::read_failed) {
    print(standard_error, message(path, failed("cannot be read", read_failure)));
    return FAILURE;
  }
  if (loaded == FileLoad::too_large) {
    print(standard_error, message(path, "larger than any Quibbo database (64 MiB)"));
    return FAILURE;
  }

  if (loaded == FileLoad::whole)
    database = read_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (database.refusal != DatabaseRefusal::none) {
    print(standard_error, message(path, refusal_text(database)));
    return FAILURE;
  }
  // A deck holds every text as it stands; nothing of it is unwritable.
  QuestionText dumped =
      arguments.cards ? QuestionText{deck_of_database(database), {}} : question_text(database);

  int status = SUCCESS;
  if (arguments.to_file) {
    GuardedOutput::Ending ending = output->write_whole(dumped.text, message, message);
    print(standard_error, ending.messages);
    if (ending.failed) status = FAILURE;
  } else if (!(arguments.cards ? standard_output.write_deck(dumped.text)
                               : standard_output.write_question_file(dumped.text))) {
    print(standard_error, cannot_write_standard_output(standard_output));
    status = FAILURE;
  }
  for (const UnwritablePart& part : dumped.unwritable) {
    print(standard_error, message(path, unwritable_text(part)));
    status = FAILURE;
  }
  return status;
}

}  // namespace

int run_quibdump(int argc, const PathChar* const* argv, FileSystem& files,
                 OutputStream& standard_output, OutputStream& standard_error) {
  DumpArguments arguments = parse_arguments(argc, argv);
  switch (arguments.command) {
    case DumpCommand::help:
    case DumpCommand::version:
      if (print(standard_output,
                arguments.command == DumpCommand::help ? HELP_TEXT : VERSION_TEXT))
        return SUCCESS;
      print(standard_error, cannot_write_standard_output(standard_output));
      return FAILURE;
    case DumpCommand::wrong_usage:
      print(standard_error, message(arguments.problem));
      print(standard_error, USAGE_LINE);
      return FAILURE;
    case DumpCommand::dump:
      break;
  }
  return dump(arguments, files, standard_output, standard_error);
}
