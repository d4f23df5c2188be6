#include "cards/field_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/utf8.h"

namespace {

SourcedText sourced(const std::u32string& characters) {
  SourcedText text;
  for (std::size_t k = 0; k < characters.size(); ++k) text.add(characters[k], k);
  return text;
}

std::string utf8(const std::u32string& characters) {
  std::string text;
  for (char32_t c : characters) append_utf8(text, c);
  return text;
}

TEST(FieldText, HtmlBecomesOneLineOfText) {
  const struct {
    std::u32string field;
    std::string line;
    int media;
  } cases[] = {
      {U"one<br>two<br/>three<BR />four", "one two three four", 0},
      {U"a<div>b</div>c<p>d</p><li>e</li><ul><ol><tr><h1>f</h1><h6>g", "a b c d e f g", 0},
      {U"<b>bold</b><span style=\"x\">s</span><td>t</td>", "boldst", 0},
      {U"x<!-- a <b> comment -->y", "xy", 0},
      {U"pic <IMG SRC=\"a.jpg\"> and [sound:a.mp3][sound:b.ogg] sound", "pic and sound", 3},
      {U"&eacute;&euro;&hellip;&mdash;&#233;&#xE9;&#XE9;&#150;&Yuml;&szlig;",
       "\u00e9\u20ac\u2026\u2014\u00e9\u00e9\u00e9\u2013\u0178\u00df", 0},
      // Windows-1252's numbers from 128 to 159, as browsers read them.
      {U"&#128;&#x9F;&#127;", "\u20ac\u0178\x7F", 0},
      {U"a&nbsp;&nbsp;b&#160;c &amp;lt; &lt;b&gt; &quot;&apos;", "a b c &lt; <b> \"'", 0},
      {U"&foo; &#; &#x; &amp &#65", "&foo; &#; &#x; &amp &#65", 0},
      {U"&#0;&#xD800;&#1114112;", "\uFFFD\uFFFD\uFFFD", 0},
      {U"3 < 4 <5 a<>b a< b", "3 < 4 <5 a<>b a< b", 0},
      {U"<b unclosed", "<b unclosed", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.field));
    FieldChanges changes;
    SourcedText line = field_line(sourced(c.field), FieldHtml::always, changes);
    EXPECT_EQ(utf8(line.characters), c.line);
    EXPECT_EQ(changes.media_dropped, c.media);
    EXPECT_EQ(line.places.size(), line.characters.size());
  }
}

TEST(FieldText, HtmlOnlyWhereSaidOrFound) {
  EXPECT_TRUE(holds_html(sourced(U"a<br>b")));
  EXPECT_TRUE(holds_html(sourced(U"caf&eacute;")));
  EXPECT_TRUE(holds_html(sourced(U"x</i>")));
  EXPECT_FALSE(holds_html(sourced(U"3 < 4 & 5 > 2")));
  EXPECT_FALSE(holds_html(sourced(U"AT&T; <3")));

  FieldChanges changes;
  EXPECT_EQ(field_line(sourced(U"<b>x</b> &amp;"), FieldHtml::never, changes).characters,
            U"<b>x</b> &amp;");
  EXPECT_FALSE(changes.html_removed);
  EXPECT_EQ(field_line(sourced(U"x &amp; y"), FieldHtml::where_found, changes).characters,
            U"x & y");
  EXPECT_TRUE(changes.html_removed);
}

TEST(FieldText, BlanksAndLineBreaks) {
  FieldChanges changes;
  SourcedText line =
      field_line(sourced(U"  a \t b\n\n c  \n"), FieldHtml::where_found, changes);
  EXPECT_EQ(line.characters, U"a b c");
  EXPECT_TRUE(changes.lines_joined);
  EXPECT_EQ(line.places, (std::vector<std::uint32_t>{2, 3, 6, 7, 10}));
  FieldChanges at_the_ends;
  EXPECT_EQ(field_line(sourced(U"\nab\n"), FieldHtml::where_found, at_the_ends).characters,
            U"ab");
  EXPECT_FALSE(at_the_ends.lines_joined);
  // With "#html:false" a field stands as it is, a line break a blank.
  FieldChanges as_it_stands;
  SourcedText raw =
      field_line(sourced(U"  a \t b\n c  [sound:x.mp3]"), FieldHtml::never, as_it_stands);
  EXPECT_EQ(raw.characters, U"  a \t b  c  [sound:x.mp3]");
  EXPECT_TRUE(as_it_stands.lines_joined);
  EXPECT_EQ(as_it_stands.media_dropped, 0);
}

}  // namespace
