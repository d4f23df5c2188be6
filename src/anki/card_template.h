#ifndef QUIBMAKE_ANKI_CARD_TEMPLATE_H
#define QUIBMAKE_ANKI_CARD_TEMPLATE_H

#include <string>
#include <string_view>
#include <vector>

// A card's side rendered from its template as Anki renders it, but for
// what a question file cannot hold: {{Field}} is the field's text, a
// section {{#Field}}...{{/Field}} stays where the field has text and
// {{^Field}}...{{/Field}} where it has none, and a filtered field
// ({{text:Field}}, {{hint:Field}}) is the field's text too. {{FrontSide}}
// is left out, as the answer is kept apart from the question.

// What a card's template draws on.
struct CardFields {
  const std::vector<std::string>& names;
  const std::vector<std::string>& values;
  // Anki's special fields.
  std::string tags;
  std::string deck;
  std::string card;
  std::string type;
  std::string flag;
  // For a cloze note's card, its cloze number; else 0.
  int cloze = 0;
};

enum class TemplateSide { question, answer };

struct RenderedSide {
  std::string text;
  // A field the template names that the note type lacks, as Anki shows
  // such a card with an error; empty where there is none.
  std::string missing_field;
};

RenderedSide render_side(std::string_view format, TemplateSide side, const CardFields& fields);

// The question side is then one card of a deck: a cloze card's text keeps
// its own cloze number alone (only_cloze), and any other card's text no
// cloze at all (without_clozes), as Anki shows "{{c1::" there as it stands.

// A cloze note's text for the card of cloze `number`: that number's
// clozes stay as they stand, every other one becomes its text, as the
// text decks' rules show the other clozes of a card.
std::string only_cloze(std::string_view text, int number);
// The text with each "{{c" as "&#123;{c", which a deck reads as the same
// characters but as no cloze.
std::string without_clozes(std::string_view text);

#endif
