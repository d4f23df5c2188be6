#ifndef QUIBMAKE_WEB_PAGE_OPENING_H
#define QUIBMAKE_WEB_PAGE_OPENING_H

#include <string>
#include <string_view>
#include <vector>

#include "questions/limits.h"

// How the page reads a file that is opened in it.
enum class OpenedAs {
  // Bytes of the handheld's set: the file's own bytes are converted until
  // the text is edited.
  handheld,
  utf8,
  utf8_with_bom,
  utf16,
  // No byte order mark, but zero bytes where UTF-16 has them in text of
  // the Latin letters.
  utf16_without_mark,
  // A database, read as quibdump reads it: the question file that quibdump
  // writes for it is converted until the text is edited.
  database,
  // A database that quibdump refuses; the editor keeps what it held.
  refused_database,
  // Its text before its first 0x1A is longer than any question file that
  // quibmake converts: not read.
  too_large,
};

constexpr OpenedAs OPENED_AS[] = {
    OpenedAs::handheld, OpenedAs::utf8,     OpenedAs::utf8_with_bom,    OpenedAs::utf16,
    OpenedAs::utf16_without_mark, OpenedAs::database, OpenedAs::refused_database,
    OpenedAs::too_large,
};
// Each way's name, as the page's script knows it.
const char* opened_as_name(OpenedAs way);

// The most bytes of text a question file that converts can hold: the name
// line and every record line at the longest that a read takes, each with
// the carriage return that drops before its line feed.
constexpr std::size_t MAX_OPENED_TEXT_BYTES =
    (static_cast<std::size_t>(MAX_RECORDS) + 1) * (MAX_LINE_BYTES + 1);

struct PageOpening {
  OpenedAs opened_as = OpenedAs::handheld;
  // The editor's text, as UTF-8.
  std::string text;
  // For handheld and database: the question file converted until the text
  // is edited.
  std::string question_file;
  // The question file's name in the editor: the file's own, or for a
  // database its name with .txt in place of .pdb.
  std::string file_name;
  // For a refused database, quibdump's message; for an accepted one, what
  // its question file cannot give back as it stands, in quibdump's words.
  std::vector<std::string> messages;
};

// A database is a file named .pdb, or one whose type and creator are
// Quibbo's. Else a file of well-formed UTF-8 holding a byte of 0x80 or more,
// or with UTF-8's byte order mark, is UTF-8; one with UTF-16's mark is
// UTF-16, and so is one without where zero bytes stand in most even places
// and few odd ones, or the reverse; and any other is in the handheld's
// characters. A file whose text before its first 0x1A is longer than
// MAX_OPENED_TEXT_BYTES is not read at all.
PageOpening open_for_page(std::string_view file_name, std::string_view bytes);

#endif
