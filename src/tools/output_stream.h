#ifndef QUIBMAKE_TOOLS_OUTPUT_STREAM_H
#define QUIBMAKE_TOOLS_OUTPUT_STREAM_H

#include <string>
#include <string_view>

// Standard output or standard error: a file of the system in the program,
// a string in the tests and the fuzzer. Each write is false when not every
// byte could be written.
struct OutputStream {
  virtual ~OutputStream() = default;
  // The program's own texts: the help, the version and the messages.
  virtual bool write_text(std::string_view text) = 0;
  // The question file, whose bytes come from the database: the stream
  // decides how a terminal shows them.
  virtual bool write_question_file(std::string_view bytes) = 0;
  // A deck of flashcards, in UTF-8: a terminal shows its characters.
  virtual bool write_deck(std::string_view utf8) = 0;
  // Why the last write that failed did fail, in the system's own words.
  virtual std::string failure_reason() const = 0;
};

#endif
