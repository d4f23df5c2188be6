#ifndef QUIBMAKE_WEB_PAGE_OPENING_H
#define QUIBMAKE_WEB_PAGE_OPENING_H

#include <string>
#include <string_view>
#include <vector>

// How the page reads a file that is opened in it.
enum class OpenedAs {
  // Bytes of the handheld's set: the file's own bytes are converted until
  // the text is edited.
  handheld,
  utf8,
  utf8_with_bom,
  utf16,
  // A database, read as quibdump reads it: the question file that quibdump
  // writes for it is converted until the text is edited.
  database,
  // A database that quibdump refuses; the editor keeps what it held.
  refused_database,
};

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
// UTF-16; and any other is in the handheld's characters.
PageOpening open_for_page(std::string_view file_name, std::string_view bytes);

#endif
