#ifndef QUIBMAKE_CARDS_FIELD_TEXT_H
#define QUIBMAKE_CARDS_FIELD_TEXT_H

#include "cards/sourced_text.h"

// Whether a deck's fields hold HTML: as "#html:" says, or, without that
// line, where a field holds a tag or a character reference.
enum class FieldHtml { where_found, always, never };

// What turning a field into a line of the quiz changed.
struct FieldChanges {
  // A tag dropped or a character reference decoded.
  bool html_removed = false;
  // [sound:...] and <img ...>.
  int media_dropped = 0;
  // A line break in the field, made a blank.
  bool lines_joined = false;
};

// Whether the field holds a tag (<br>, <div>, <b> ...) or a character
// reference (&amp;, &#233; ...).
bool holds_html(const SourcedText& field);

// The field as one line of the quiz. [sound:...] is dropped; where it
// holds HTML, <br> and the opening or closing of a block (div, p, li, ul,
// ol, tr, h1 to h6) become a blank, <img ...> becomes its alt text in
// brackets ("[Monet, Water Lilies]") or is dropped without one, every
// other tag is dropped, and character references are decoded (&nbsp; as a blank).
// Then line breaks and tabs become blanks, each run of blanks one, and the
// text is trimmed. With FieldHtml::never the field stands as it is, each
// line break a blank: so a deck that says "#html:false", as quibdump
// --cards writes one, gives back every line as it was.
SourcedText field_line(const SourcedText& field, FieldHtml html, FieldChanges& changes);

// Line breaks and tabs as blanks, each run of blanks one, none at either
// end.
SourcedText trimmed_line(const SourcedText& text, FieldChanges& changes);

#endif
