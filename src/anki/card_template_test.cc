/*
 * Checks the rendering of a card's side, table-driven for ordinary templates and case by case for
 * missing fields and clozes. The cases share one set of field names and values through fields(),
 * except the cloze case, which brings its own. The expected texts fix what differs between the
 * question and the answer side: typed answers, the front side and the treatment of clozes.
 */
#include "anki/card_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// CardFields holds references to these two vectors, so they live at namespace scope and outlast
// each value that fields() returns. They pair by position: Hint is "h", Note is the cloze text.
const std::vector<std::string> NAMES = {"Front", "Back", "Hint", "Blank", "Note"};
const std::vector<std::string> VALUES = {"Q", "A", "h", " <br> <div></div>", "{{c1::x}}"};

CardFields fields(int cloze = 0) {
  return CardFields{NAMES, VALUES, "t1 t2", "Lang::French", "Card 2", "Basic", "flag3", cloze};
}

TEST(CardTemplate, SidesRenderAsAnkiRendersThem) {
  const struct {
    const char* format;
    TemplateSide side;
    const char* text;
  } cases[] = {
      {"{{Front}}", TemplateSide::question, "Q"},
      {"{{ Front }}!", TemplateSide::question, "Q!"},
      {"{{FrontSide}}<hr id=answer>{{Back}}", TemplateSide::answer, "<hr id=answer>A"},
      {"{{#Hint}}({{Hint}}){{/Hint}}", TemplateSide::question, "(h)"},
      {"{{^Hint}}none{{/Hint}}x", TemplateSide::question, "x"},
      // A field of blanks and editor breaks is empty.
      {"{{#Blank}}b{{/Blank}}{{^Blank}}empty{{/Blank}}", TemplateSide::question, "empty"},
      {"{{#Hint}}{{^Blank}}both{{/Blank}}{{/Hint}}", TemplateSide::question, "both"},
      {"{{text:Front}} {{hint:Hint}} {{text:hint:Back}}", TemplateSide::question, "Q h A"},
      // The answer is typed into a box on the question side.
      {"{{Front}}{{type:Back}}", TemplateSide::question, "Q"},
      {"{{type:Back}}", TemplateSide::answer, "A"},
      {"{{Tags}}|{{Deck}}|{{Subdeck}}|{{Card}}|{{Type}}|{{CardFlag}}", TemplateSide::question,
       "t1 t2|Lang::French|French|Card 2|Basic|flag3"},
      {"a {{ unclosed", TemplateSide::question, "a {{ unclosed"},
  };
  for (const auto& c : cases) {
    RenderedSide side = render_side(c.format, c.side, fields());
    EXPECT_EQ(side.text, c.text) << c.format;
    EXPECT_EQ(side.missing_field, "") << c.format;
  }
}

TEST(CardTemplate, AMissingFieldIsNamedAndAMissingSectionIsEmpty) {
  // Two absent fields are named, Nope before Other, and the first is the one expected in
  // missing_field; the text of the known field is still rendered.
  RenderedSide side = render_side("{{#Nope}}x{{/Nope}}{{Front}}{{Nope}}{{Other}}",
                                  TemplateSide::question, fields());
  EXPECT_EQ(side.text, "Q");
  EXPECT_EQ(side.missing_field, "Nope");
}

TEST(CardTemplate, AClozeCardKeepsItsOwnNumber) {
  std::vector<std::string> names{"Text", "Back Extra"};
  std::vector<std::string> values{"{{c1::Paris::city}} of {{c2::France}} and {{c1::Lyon}}",
                                  "x {{c3::y}}"};
  CardFields cloze{names, values, "", "", "Cloze", "Cloze", "", 2};
  // Card 2 leaves c2 as it stands and turns both c1 clozes into their text, dropping the hint
  // "city".
  EXPECT_EQ(render_side("{{cloze:Text}}", TemplateSide::question, cloze).text,
            "Paris of {{c2::France}} and Lyon");
  EXPECT_EQ(render_side("{{cloze:Text}} ({{Back Extra}})", TemplateSide::question, cloze).text,
            "Paris of {{c2::France}} and Lyon (x y)");
  // On the answer side the cloze field gives nothing, and the c3 of the other field keeps its
  // braces, where the question side made it "y".
  EXPECT_EQ(render_side("{{cloze:Text}}<br>{{Back Extra}}", TemplateSide::answer, cloze).text,
            "<br>x {{c3::y}}");
  // A card of another note type shows a cloze's braces as they stand.
  EXPECT_EQ(render_side("{{Front}} {{Note}}", TemplateSide::question, fields()).text,
            "Q &#123;{c1::x}}");
  EXPECT_EQ(render_side("{{Note}}", TemplateSide::answer, fields()).text, "{{c1::x}}");
  // Number 12 must not be taken for 1, and neither a cloze without a number nor an unclosed one
  // may change.
  EXPECT_EQ(only_cloze("{{c1::a::h}} {{c12::b}} {{c::c}} {{c1::d", 12),
            "a {{c12::b}} {{c::c}} {{c1::d");
}

}  // namespace
