#include "quibdump/quibdump.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cards/deck_writer.h"
#include "pdb/database_texts.h"
#include "pdb/question_text.h"
#include "os/platform/platform.h"
#include "pdb/reader.h"
#include "quibdump/command_line.h"
#include "quibdump/messages.h"
#include "tools/guarded_input.h"
#include "tools/tool_messages.h"
#include "tools/tool_run.h"

namespace {

constexpr int SUCCESS = TOOL_SUCCESS;
constexpr int FAILURE = TOOL_FAILURE;

// Far more than any Quibbo database holds (quibmake's largest is 1.6 MB),
// and little enough to hold in memory on a 32-bit system.
constexpr std::size_t MAX_DATABASE_SIZE = 64 * 1024 * 1024;
bool print(OutputStream& stream, std::string_view text) { return stream.write_text(text); }

// The question file or the deck written to the output in parts as it is
// made, so that the largest needs no second buffer as large as the
// database; what of a question file no question file can give back goes
// in `unwritable`.
GuardedOutput::Ending write_to_file(const Database& database, bool cards, GuardedOutput& output,
                                    std::vector<UnwritablePart>& unwritable) {
  std::string reason;
  bool written = true;
  auto write = [&](std::string_view part) { written = written && output.write(part, reason); };
  if (cards)
    deck_of_database_in_parts(database, write);
  else
    unwritable = question_text_in_parts(database, QUESTION_FILE_LINE_END, write);
  written = written && output.commit(reason);
  return output.ending(written, reason, message, message);
}

int dump(const DumpArguments& arguments, FileSystem& files,
         OutputStream& standard_output, OutputStream& standard_error) {
  PathView path = arguments.database;
  // A device or a pipe named by -o takes the question file as a stream.
  GuardedInput input;
  std::string too_large = "larger than any Quibbo database (" + mebibytes(MAX_DATABASE_SIZE) + ")";
  // A file that is no Quibbo database is told by its header, or by a record
  // list that passes its end, before the rest of it is read.
  Database database;
  auto no_database = [&database](std::string_view first_block, std::uint64_t size) {
    database = read_database_start(reinterpret_cast<const unsigned char*>(first_block.data()),
                                   first_block.size(), size);
    return database.refusal != DatabaseRefusal::none;
  };
  if (read_guarded_input(files, path, arguments.to_file ? &arguments.output : nullptr,
                         DeviceOutput::written_as_stream, MAX_DATABASE_SIZE, input, false,
                         no_database) != InputRefusal::none) {
    print(standard_error,
          refusal_message(input, path, arguments.output,
                          {"quibdump", "the output file is the database itself", too_large}));
    return FAILURE;
  }
  const std::string& bytes = input.bytes;
  std::optional<GuardedOutput>& output = input.output;

  if (input.loaded == FileLoad::whole)
    database = read_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (database.refusal != DatabaseRefusal::none) {
    print(standard_error, message(path, refusal_text(database)));
    return FAILURE;
  }
  // A deck holds every text as it stands; nothing of it is unwritable. It
  // keeps the line feeds that flashcard apps take on every system.
  QuestionText dumped;
  bool failed = false;
  if (arguments.to_file) {
    GuardedOutput::Ending ending =
        write_to_file(database, arguments.cards, *output, dumped.unwritable);
    print(standard_error, ending.messages);
    failed = ending.failed;
  } else {
    dumped = arguments.cards ? QuestionText{deck_of_database(database), {}}
                             : question_text(database, QUESTION_FILE_LINE_END);
    failed = !(arguments.cards ? standard_output.write_deck(dumped.text)
                               : standard_output.write_question_file(dumped.text));
    if (failed) print(standard_error, cannot_write_standard_output("quibdump", standard_output));
  }
  int status = failed ? FAILURE : SUCCESS;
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
  if (arguments.command != ToolCommand::run)
    return answer_command_line(arguments.command, arguments.problem,
                               {"quibdump", HELP_TEXT, VERSION_TEXT, USAGE_LINE},
                               standard_output, standard_error);
  return dump(arguments, files, standard_output, standard_error);
}
