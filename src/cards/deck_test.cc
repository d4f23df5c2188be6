#include "cards/deck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/deck_detection.h"
#include "cards/quiz_of_deck.h"
#include "cards/summary.h"

namespace {

std::string summary(const Deck& deck) {
  std::string text = cards_made(deck);
  for (const std::string& phrase : change_phrases(deck.changes)) text += "; " + phrase;
  return text;
}

// Each deck as a file of that name, and the quiz it becomes (name line,
// then question and answer lines) with its summary.
const struct {
  const char* what;
  const char* file_name;
  DeckOptions options;
  std::string deck;
  std::string quiz;
  std::string summary;
} DECKS[] = {
    {"an Anki export with its headers and HTML",
     "export.txt",
     {},
     "#separator:tab\n"
     "#html:true\n"
     "#notetype column:1\n"
     "#deck column: 2\n"
     "#tags column:6\n"
     "#deck:Geography::Capitals\n"
     "#columns:Notetype\tDeck\tFront\tBack\tExtra\tTags\n"
     "Basic\tGeography::Capitals\tWhat is the capital of <b>France</b>?\t"
     "<div>Paris</div><div>(since 508)</div>\tCity of light\teurope\n"
     "Basic\tGeography::Capitals\t&quot;Big Apple&quot;\tNew&nbsp;York <img src=\"ny.jpg\">"
     "[sound:ny.mp3]\t\tusa\n"
     "Basic\tGeography::Capitals\tCaf&eacute; &amp; cr&#232;me &lt;b&gt;\t&euro;&hellip;\t\t\n",
     "Capitals\n"
     "What is the capital of France?\nParis (since 508)\n"
     "\"Big Apple\"\nNew York\n"
     "Caf\u00e9 & cr\u00e8me <b>\n\u20ac\u2026",
     "3 cards; HTML removed from 3 cards; 2 media references dropped; "
     "1 field of further columns dropped (Extra)"},
    {"Front and Back named anywhere",
     "deck.txt",
     {},
     "#separator:Semicolon\n#columns:Back;Notes;Front\nBerlin;capital;Germany\n",
     "deck\nGermany\nBerlin",
     "1 card; 1 field of further columns dropped (Notes)"},
    {"a cloze deck",
     "cloze.txt",
     {},
     "#separator:tab\n#html:true\n#notetype column:1\n#columns:Notetype\tText\tBack Extra\n"
     "Cloze\t{{c1::Paris}} is the capital of {{c2::France::country}}\tOn the Seine\n"
     "Cloze\tThe {{c1::<b>Danube</b>}} flows into the Black Sea\t\n"
     "Cloze\tNo cloze {{c1:here}}\tanswer\n",
     "cloze\n"
     "[...] is the capital of France\nParis is the capital of France - On the Seine\n"
     "Paris is the capital of [country]\nParis is the capital of France - On the Seine\n"
     "The [...] flows into the Black Sea\nThe Danube flows into the Black Sea\n"
     "No cloze {{c1:here}}\nanswer",
     "4 cards from 3 notes; HTML removed from 1 card"},
    {"a card a cloze number, in order, each cloze of a number hidden together",
     "c.tsv",
     {},
     "{{c2::b}}, {{c1::a}} and {{c2::c::hint}}; {{c10::j}}\textra\n",
     "c\n"
     "b, [...] and c; j\nb, a and c; j - extra\n"
     "[...], a and [hint]; j\nb, a and c; j - extra\n"
     "b, a and c; [...]\nb, a and c; j - extra",
     "3 cards from 1 note"},
    {"a plain-text export of cards, the question before <hr id=answer>",
     "cards.txt",
     {},
     "Capital of France?\tCapital of France?<hr id=answer>Paris\n"
     "<b>2+2</b>\t2+2<HR ID=\"answer\">4\n",
     "cards\nCapital of France?\nParis\n2+2\n4",
     "2 cards; HTML removed from 1 card"},
    {"<hr id=answer> before <hr id=\"answer\">, wherever each stands",
     "rule.tsv",
     {},
     "q\ta<hr id=\"answer\">b<hr id=answer>c\n",
     "rule\nq\nc",
     "1 card"},
    {"a picture's alt text in brackets",
     "pics.tsv",
     {},
     "<img src=\"m.jpg\" alt=\"Monet, Water Lilies\">\tMonet\n<img src=x.png>\tgone\n"
     "q\t<IMG ALT='caf&eacute;' SRC=c.jpg> ok <img alt=x>\n",
     "pics\n[Monet, Water Lilies]\nMonet\n\ngone\nq\n[caf\u00e9] ok [x]",
     "3 cards; HTML removed from 3 cards; 1 media reference dropped"},
    {"a cloze of no text: its Back Extra alone is the answer",
     "e.tsv",
     {},
     "{{c1::}}\textra\n",
     "e\n[...]\nextra",
     "1 card"},
    {"a cloze without its number is none",
     "n.tsv",
     {},
     "{{c::Paris}} is a capital\tanswer\n",
     "n\n{{c::Paris}} is a capital\nanswer",
     "1 card"},
    {"a Quizlet export with custom separators",
     "quizlet.txt",
     {" - ", ";"},
     "dog - der Hund;cat - die Katze; ;house - das Haus - n.",
     "quizlet\ndog\nder Hund\ncat\ndie Katze\nhouse\ndas Haus",
     "3 cards; 1 field of further columns dropped"},
    {"a field separator of several characters at a card's end",
     "ends.txt",
     {" - ", ""},
     "q1 - a1\nq2 - \n",
     "ends\nq1\na1\nq2\n",
     "2 cards"},
    {"cards separated by blank lines, escapes typed",
     "vocab.txt",
     {"\\t", "\\n\\n"},
     "dog\tder Hund,\nder Köter\n\n\n\ncat\tdie Katze\n",
     "vocab\ndog\nder Hund, der K\u00f6ter\ncat\ndie Katze",
     "2 cards; 1 field with line breaks joined"},
    {"the words for the separators",
     "words.txt",
     {"TAB", "newline"},
     "a\tb\nc\td\n",
     "words\na\nb\nc\nd",
     "2 cards"},
    {"a CSV with quotes, doubled quotes and line breaks in quotes",
     "words.csv",
     {},
     "\"Hello, world\",\"a \"\"greeting\"\"\non two lines\"\r\n"
     "plain,\"x\" and y\r\n"
     "\r\n"
     "\"\",empty question\r\n",
     "words\nHello, world\na \"greeting\" on two lines\nplain\n\"x\" and y\n\nempty question",
     "3 cards; 1 field with line breaks joined"},
    {"a semicolon CSV",
     "Vokabeln.CSV",
     {},
     "Haus;house\n\"Preis; Euro\";\"3,50 \u20ac\"\nBaum;tree,wood\n",
     "Vokabeln\nHaus\nhouse\nPreis; Euro\n3,50 \u20ac\nBaum\ntree,wood",
     "3 cards"},
    {"a comma CSV whose first line holds a semicolon in quotes",
     "q.csv",
     {},
     "\"a;b;c\",d\ne,f\n",
     "q\na;b;c\nd\ne\nf",
     "2 cards"},
    {"a tab-separated field in quotes, as Anki writes one with a line break",
     "anki.tsv",
     {},
     "\"line one\nline two\"\tanswer\n\"unclosed\tstays\nq\ta\n",
     "anki\nline one line two\nanswer\n\"unclosed\nstays\nq\na",
     "3 cards; 1 field with line breaks joined"},
    {"a quote that opens a field followed only by doubled quotes stands as it is",
     "d.tsv",
     {},
     "\"a\"\"b\tc\nq\ta\n",
     "d\n\"a\"\"b\nc\nq\na",
     "2 cards"},
    {"[sound: broken by a line break in quotes is no media",
     "m.tsv",
     {},
     "\"q [sound:a\nb] x\"\tanswer\n",
     "m\nq [sound:a b] x\nanswer",
     "1 card; 1 field with line breaks joined"},
    {"HTML where a field holds it, without the header",
     "plain.tsv",
     {},
     "a <b>bold</b> word\t3 < 4 & 5 > 2\nx &amp; y\t[sound:a.mp3] <i>z\n",
     "plain\na bold word\n3 < 4 & 5 > 2\nx & y\nz",
     "2 cards; HTML removed from 2 cards; 1 media reference dropped"},
    {"no HTML with #html:false",
     "raw.tsv",
     {},
     "#html:false\n<b>x</b>\t&amp;  a\t\n",
     "raw\n<b>x</b>\n&amp;  a",
     "1 card"},
    {"a header line after a blank line is a comment, blanks trimmed and joined, empty sides kept",
     "t.tsv",
     {},
     "\n#html:true\n  q  one \t a\n\tonly answer\nonly question\n",
     "t\nq one\na\n\nonly answer\nonly question\n",
     "3 cards; 1 comment skipped"},
    {"a header line that Anki does not know is skipped",
     "h.tsv",
     {},
     "#question: why?\tbecause\nq\ta\n",
     "h\nq\na",
     "1 card; 1 header line skipped"},
    {"a header in any case and blanks, a vim line, an unknown key and a rule in it, then comments",
     "week.txt",
     {},
     "# vim: set noet ts=24:\n"
     "#Separator: Comma\n"
     "#name: Week 3\n"
     "#--- week 3 ---\n"
     "#HTML : false\n"
     "#deck: \"Spanish::Week 3\"\n"
     "#notetype:\"Basic\"\n"
     "hola,hello\n"
     "# a comment, \"not\na card\n"
     "\"#1 rule?\",always\n"
     "adi\u00f3s,goodbye\n",
     "Week 3\nhola\nhello\na card\n\n#1 rule?\nalways\nadi\u00f3s\ngoodbye",
     "4 cards; 1 comment skipped; 3 header lines skipped"},
    {"a header line Anki skips does not end the header",
     "x.tsv",
     {},
     "#---\n#separator:pipe\n#bogus\n#html:maybe\na|b\n",
     "x\na\nb",
     "1 card; 3 header lines skipped"},
    {"in the separators a user chooses, '#' starts a card and the header is what Anki writes",
     "nums.txt",
     {",", "newline"},
     "#deck:Nums\n#1,first\n#2: second,x\n",
     "Nums\n#1\nfirst\n#2: second\nx",
     "2 cards"},
    {"quotes that open a field but do not close it are text",
     "be.tsv",
     {},
     "\"To be\" verbs\tam, is, are\n\"quoted\"\t\"a\"\"b\"\n\"x\"\"\" y\t\"\"\"\"\n\"open\t\"\"\n",
     "be\n\"To be\" verbs\nam, is, are\nquoted\na\"b\n\"x\"\"\" y\n\"\n\"open\n",
     "4 cards"},
    {"a Quizlet export with one separator for fields and cards",
     "quizlet.txt",
     {"&", "&"},
     "dog&der Hund&cat&die Katze\n(f.)&house&&&",
     "quizlet\ndog\nder Hund\ncat\ndie Katze (f.)\nhouse\n",
     "3 cards; 1 field with line breaks joined"},
    {"a pipe-separated CSV",
     "pipes.csv",
     {},
     "\n# exported\nHaus|house|\"a|b\"\nBaum|\"tree, wood\"\n",
     "pipes\nHaus\nhouse\nBaum\ntree, wood",
     "2 cards; 1 comment skipped; 1 field of further columns dropped"},
};

TEST(Deck, EachFormatBecomesItsQuiz) {
  for (const auto& c : DECKS) {
    SCOPED_TRACE(c.what);
    Deck deck = read_deck(c.deck, c.file_name, c.options);
    EXPECT_EQ(quiz_text(deck), c.quiz);
    EXPECT_EQ(summary(deck), c.summary);
  }
}

TEST(Deck, TheNameComesFromTheDeckTheFileOrIsFlashcards) {
  const struct {
    const char* file_name;
    std::string deck;
    std::u32string name;
  } cases[] = {
      {"x.tsv", "#deck:Languages::German::Verbs\na\tb\n", U"Verbs"},
      {"x.tsv", "#deck:Plain\na\tb\n", U"Plain"},
      {"x.tsv", "#deck:Lang::\na\tb\n", U"x"},
      {"/home/me/My deck.tsv", "a\tb\n", U"My deck"},
      {"C:\\Users\\me\\caf\u00e9.v2.csv", "a,b\n", U"caf\u00e9.v2"},
      {"", "a\tb\n", U"Flashcards"},
      {".tsv", "a\tb\n", U".tsv"},
      {"", "#deck:A name longer than thirty characters, cut\na\tb\n",
       U"A name longer than thirty char"},
      {"", "#deck:twenty-nine characters long a word\n", U"twenty-nine characters long a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_name);
    EXPECT_EQ(read_deck(c.deck, c.file_name, {}).name, c.name);
  }
}

// --columns, and the page's two lists, pick the question's and the
// answer's column by number or by the name "#columns:" gives; the others
// are dropped and counted.
TEST(Deck, TheChosenColumnsAreTheQuestionAndTheAnswer) {
  const std::string deck =
      "#separator:tab\n#columns:Word\tMeaning\tExample\nHaus\thouse\tDas Haus\nBaum\ttree\n";
  const struct {
    const char* question;
    const char* answer;
    std::string quiz;
    std::string unknown;
  } cases[] = {
      {"3", "1", "x\nDas Haus\nHaus\n\nBaum", ""},
      {" example ", "WORD", "x\nDas Haus\nHaus\n\nBaum", ""},
      {"2", "Meaning", "x\nhouse\nhouse\ntree\ntree", ""},
      {"4", "1", "x", "4"},
      {"0", "1", "x", "0"},
      {"Word", "Back", "x", "Back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    Deck read = read_deck(deck, "x.tsv", {}, {c.question, c.answer, false});
    EXPECT_EQ(quiz_text(read), c.quiz);
    EXPECT_EQ(read.unknown_column, c.unknown);
    // A deck without the column has no cards, and nothing of them counted.
    if (!c.unknown.empty()) {
      EXPECT_EQ(summary(read), "0 cards");
    }
  }
  Deck picked = read_deck(deck, "x.tsv", {}, {"3", "1", false});
  EXPECT_EQ(summary(picked), "2 cards; 2 fields of further columns dropped (Meaning)");
  // A cloze field picked takes the other column picked as its Back Extra.
  Deck cloze = read_deck("x\tnote\t{{c1::Paris}} is in France\n", "c.tsv", {}, {"3", "2", false});
  EXPECT_EQ(quiz_text(cloze), "c\n[...] is in France\nParis is in France - note");
  EXPECT_EQ(summary(cloze), "1 card; 1 field of further columns dropped");
}

// The page's boxes show the deck's own separators: as long as the user
// leaves them so, the deck reads as without them, comments and all.
TEST(Deck, TheDecksOwnSeparatorsInThePageAreNoneChosen) {
  const std::string deck = "q\ta\n#c\tx\n";
  EXPECT_EQ(read_deck(deck, "x.tsv", {"tab", "newline"}, {"", "", true}).cards.size(), 1u);
  EXPECT_EQ(read_deck(deck, "x.tsv", {"tab", "newline"}, {"", "", false}).cards.size(), 2u);
  EXPECT_EQ(read_deck(deck, "x.tsv", {";", "newline"}, {"", "", true}).cards.size(), 2u);
}

TEST(Deck, ReportsTheSeparatorsItRead) {
  EXPECT_EQ(read_deck("a\tb\n", "x.txt", {}).layout.field_separator, U"\t");
  EXPECT_EQ(read_deck("a;b\n", "x.csv", {}).layout.field_separator, U";");
  EXPECT_EQ(read_deck("a|b|c\n", "x.csv", {}).layout.field_separator, U"|");
  EXPECT_EQ(read_deck("a|b,c|d\n", "x.csv", {}).layout.field_separator, U",");
  EXPECT_EQ(read_deck("\"a,b\"|c\n", "x.csv", {}).layout.field_separator, U"|");
  EXPECT_EQ(read_deck("#separator:pipe\na|b\n", "x.txt", {}).layout.field_separator, U"|");
  EXPECT_EQ(read_deck("a - b\n", "x.txt", {" - ", "\\n\\n"}).layout.card_separator, U"\n\n");
}

// The question file for quibmake: the handheld's bytes, CR LF, and the
// problems at their lines and columns in the deck.
TEST(Deck, QuizFileInTheHandheldsBytes) {
  Deck deck = read_deck("caf\u00e9\t\u20ac 5\nq\t\n", "prices.tsv", {});
  QuizFile file = quiz_file(deck, false);
  EXPECT_FALSE(file.refused);
  EXPECT_EQ(file.bytes, "prices\r\ncaf\xE9\r\n\x80 5\r\nq\r\n\r\n");
  ASSERT_EQ(file.problems.size(), 1u);
  EXPECT_EQ(file.problems[0].kind, QuizProblemKind::answer_empty);
  EXPECT_EQ(file.problems[0].position.line, 2);
  EXPECT_EQ(file.problems[0].card, 2);

  EXPECT_EQ(quiz_file(read_deck("a\tb\n", "x", {}), false).bytes, "x\r\na\r\nb");
}

TEST(Deck, ACharacterOutsideTheSetRefusesTheDeckAtItsPlace) {
  Deck deck = read_deck("ok\tfine\n\"two\nlines\"\t\u041F\u0440 &#x2212;1\u2009x\n", "r.tsv", {});
  QuizFile refused = quiz_file(deck, false);
  EXPECT_TRUE(refused.refused);
  EXPECT_EQ(refused.bytes, "");
  ASSERT_EQ(refused.problems.size(), 4u);
  const struct {
    int line, column;
    char32_t character;
  } expected[] = {{3, 8, 0x041F}, {3, 9, 0x0440}, {3, 11, 0x2212}, {3, 20, 0x2009}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(refused.problems[k].kind, QuizProblemKind::outside_character);
    EXPECT_EQ(refused.problems[k].position.line, expected[k].line) << k;
    EXPECT_EQ(refused.problems[k].position.column, expected[k].column) << k;
    EXPECT_EQ(refused.problems[k].character, expected[k].character) << k;
  }
  // Replaced where there is an obvious form; a Cyrillic letter has none.
  Deck dashes = read_deck("a\xEF\xAC\x81\t&#x2212;1\u2009x\uFF21\n", "d.tsv", {});
  QuizFile replaced = quiz_file(dashes, true);
  EXPECT_FALSE(replaced.refused);
  EXPECT_EQ(replaced.bytes, "d\r\nafi\r\n-1 xA");
  EXPECT_TRUE(quiz_file(deck, true).refused);
  // A zero byte or 0x1A would cut the question file short.
  QuizFile cut = quiz_file(read_deck("a&#26;b\tc\n", "z.tsv", {}), false);
  EXPECT_TRUE(cut.refused);
  ASSERT_EQ(cut.problems.size(), 1u);
  EXPECT_EQ(cut.problems[0].kind, QuizProblemKind::cutting_character);
  EXPECT_EQ(cut.problems[0].character, 0x1Au);
}

TEST(Deck, LongLinesAreListedAndWritten) {
  std::string long_text(201, 'x');
  std::string deck_text = "\t" + long_text + "\n" + long_text + "\t" + std::string(499, 'y');
  QuizFile file = quiz_file(read_deck(deck_text, "l.tsv", {}), false);
  EXPECT_FALSE(file.refused);
  EXPECT_EQ(file.bytes,
            "l\r\n\r\n" + long_text + "\r\n" + long_text + "\r\n" + std::string(499, 'y'));
  ASSERT_EQ(file.problems.size(), 3u);
  EXPECT_EQ(file.problems[0].kind, QuizProblemKind::question_empty);
  EXPECT_EQ(file.problems[1].kind, QuizProblemKind::answer_too_long);
  EXPECT_EQ(file.problems[1].length, 201u);
  EXPECT_EQ(file.problems[1].position.column, 2);
  // The last answer has no line feed, so quibmake takes 499 bytes of it.
  EXPECT_EQ(file.problems[2].kind, QuizProblemKind::question_too_long);
  EXPECT_EQ(file.problems[2].position.line, 2);
}

// A deck of more cards than a quiz holds is split into quizzes of
// MAX_CARDS in the deck's order, each named with its number within the
// name's 30 characters; a problem stands at its card's line of the deck.
TEST(Deck, ADeckLargerThanAQuizIsSplit) {
  std::string many = "#deck:abcdefghijklmnopqrstuvwxyz. bcd\n";
  for (int k = 1; k <= 2 * MAX_CARDS + 1; ++k)
    many += "q" + std::to_string(k) + (k == 2 * MAX_CARDS + 1 ? "\t\n" : "\ta\n");
  Deck deck = read_deck(many, "m.tsv", {});
  EXPECT_EQ(quiz_parts(deck), 3);
  EXPECT_EQ(part_name(deck, 0), U"abcdefghijklmnopqrstuvwxyz. bc");
  EXPECT_EQ(part_name(deck, 1), U"abcdefghijklmnopqrstuvwxyz. 1");
  std::string first = quiz_file(deck, false, 1).bytes;
  EXPECT_EQ(first.substr(0, 42), "abcdefghijklmnopqrstuvwxyz. 1\r\nq1\r\na\r\nq2\r\n");
  EXPECT_EQ(first.substr(first.size() - 10), "\r\nq1500\r\na");
  EXPECT_EQ(quiz_text(deck, 2).substr(0, 36), "abcdefghijklmnopqrstuvwxyz. 2\nq1501\n");
  QuizFile last = quiz_file(deck, false, 3);
  EXPECT_EQ(last.bytes, "abcdefghijklmnopqrstuvwxyz. 3\r\nq3001\r\n\r\n");
  ASSERT_EQ(last.problems.size(), 1u);
  EXPECT_EQ(last.problems[0].card, 3001);
  EXPECT_EQ(last.problems[0].position.line, 3002);

  Deck one = read_deck("#deck:A name of just thirty letters!\nq\ta\n", "x.tsv", {});
  EXPECT_EQ(quiz_parts(one), 1);
  EXPECT_EQ(part_name(one, 1), U"A name of just thirty letter 1");
  EXPECT_EQ(quiz_parts(read_deck("", "x.tsv", {})), 1);
}

// A note of thousands of cloze numbers would make its deck thousands of
// times its size: once the cards hold as many characters as the largest
// deck, further notes make their first card only, and the summary says so.
TEST(Deck, ClozeCardsAreBoundedByTheLargestDeck) {
  std::string note;
  for (int k = 1; k <= 3000; ++k) note += "{{c" + std::to_string(k) + "::word}} ";
  Deck deck = read_deck(note + "\t\n" + note + "\t\n", "c.tsv", {});
  EXPECT_EQ(deck.changes.cloze_notes_cut, 2);
  EXPECT_LT(deck.cards.size(), 3000u);
  EXPECT_NE(summary(deck).find("; 2 cloze notes cut to the first card, the deck's cards being "
                               "too large"),
            std::string::npos);
}

TEST(Deck, WhatLooksLikeADeck) {
  const struct {
    const char* bytes;
    const char* file_name;
    bool deck;
  } cases[] = {
      {"Capitals\nFrance?\nParis\n", "quiz.txt", false},
      {"Capitals\nFrance?\nParis\n", "quiz.TSV", true},
      {"", "words.csv", true},
      {"#separator:tab\nq\ta\n", "", true},
      {"#html:true\nq<br>\ta\n", "x.txt", true},
      {"#not a header\nq\n", "", false},
      {"q\ta\nr\tb\n\n\nname line\n", "", true},
      {"name\nq\ta\nr\n", "", false},
      {"q\ta\nname line\n", "", false},
      {"q\ta\nr\tb\nname line\n", "", true},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(looks_like_deck(c.bytes, c.file_name), c.deck) << c.bytes;
}

TEST(Deck, TheQuestionFileIsNamedForTheDatabase) {
  EXPECT_EQ(question_file_name("Capitals"), "Capitals.txt");
  EXPECT_EQ(question_file_name("a/b\\c:d*e?f\"g<h>i|j\x01"), "a_b_c_d_e_f_g_h_i_j_.txt");
  EXPECT_EQ(question_file_name("Caf\xC3\xA9"), "Caf\xC3\xA9.txt");
}

}  // namespace
