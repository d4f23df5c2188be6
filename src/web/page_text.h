#ifndef QUIBMAKE_WEB_PAGE_TEXT_H
#define QUIBMAKE_WEB_PAGE_TEXT_H

#include <string>
#include <string_view>
#include <vector>

// The editor's text and the question file's bytes, both ways, through the
// handheld's one table (text/handheld_characters.h). The editor's text
// comes and goes as UTF-8, its lines ended by a line feed, as a textarea
// holds them.

// The characters of one line of the editor's text that the handheld's set
// does not hold, each once, in the order they first stand in the line.
struct OutsideCharacters {
  int line = 0;  // counted from 1, as the editor counts lines
  // Where the first of them stands in its line, in characters (code
  // points) from 1, as quibcards counts columns.
  int column = 0;
  std::u32string characters;
};

// A character that no byte of the set stands for is measured as one byte,
// as every other character is: this one.
constexpr char OUTSIDE_PLACEHOLDER = '?';

struct QuestionFileBytes {
  // The handheld's bytes, one a character, OUTSIDE_PLACEHOLDER for each
  // character outside the set: what the limits measure.
  std::string bytes;
  // Every character of the text is in the set, and `bytes` are the
  // question file. Else the question file is `saved`, the text's UTF-8, and
  // `outside` lists the characters that no byte of the set stands for.
  bool handheld = true;
  std::string saved;
  std::vector<OutsideCharacters> outside;
};

// The question file that the editor's text becomes: each character through
// the table, CR LF between lines and none after the last, so that an empty
// last line of the editor is no record line. The text comes composed
// (composed_text).
QuestionFileBytes question_file_of_text(std::string_view text);

// The editor's text, UTF-8, in the composed form that the program gives
// every text (text/composition.h): e and U+0301, as some systems paste
// it, is é, which the handheld has.
std::string composed_text(std::string_view text);

// The editor's text for bytes of the handheld's set.
std::string text_of_handheld_bytes(std::string_view bytes);

// Whether every byte is below 0x80.
bool is_ascii(std::string_view bytes);

// Whether `bytes` are well-formed UTF-8 (no overlong form, no surrogate,
// nothing past U+10FFFF).
bool is_utf8(std::string_view bytes);

// UTF-8 for UTF-16 bytes of either order; a lone surrogate becomes U+FFFD.
std::string text_of_utf16(std::string_view bytes, bool big_endian);

#endif
