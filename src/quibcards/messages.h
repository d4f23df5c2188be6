#ifndef QUIBMAKE_QUIBCARDS_MESSAGES_H
#define QUIBMAKE_QUIBCARDS_MESSAGES_H

#include <string>
#include <string_view>

#include "cards/deck.h"
#include "anki/package.h"
#include "cards/quiz_of_deck.h"
#include "io/file_system.h"
#include "version.h"

// Every text that quibcards prints.

constexpr std::string_view IMPORT_HELP_TEXT =
    "Usage: quibcards [-o FILE] [--replace] [--quiz] [--field-separator S] [--card-separator S]\n"
    "                 [--columns Q,A] [--deck NAME] [--split] DECK\n"
    "Turns DECK, flashcards exported from Anki, Quizlet or a spreadsheet (tab-\n"
    "separated, CSV, or as the separators say) or an Anki package (.apkg,\n"
    ".colpkg), into a question file for quibmake, written to standard output\n"
    "or to FILE.\n"
    "\n"
    "  -o FILE                write to FILE, which is replaced only by a whole question file\n"
    "  --replace              replace the characters that have an obvious handheld form\n"
    "  --quiz                 DECK is a question file in UTF-8 or UTF-16: write it line\n"
    "                         by line in the handheld's characters\n"
    "  --field-separator S    S stands between question and answer\n"
    "  --card-separator S     S stands between cards\n"
    "  --columns Q,A          the question's and the answer's column, by number or name;\n"
    "                         of a package, two fields by name, one card a note\n"
    "  --deck NAME            of a package, only the deck NAME (as A::B) and its subdecks\n"
    "  --split                write a deck of more than 1500 cards as quizzes NAME-1.txt,\n"
    "                         NAME-2.txt ..., NAME from FILE or else from DECK\n"
    "  --help                 show this help and end\n"
    "  --version              show the version and end\n"
    "\n"
    "A separator is a word, tab or newline, or characters as they stand, where\n"
    "\\t is a tab and \\n a line feed (\\n\\n: a blank line).\n"
    "\n"
    "Exit status: 0 when a question file was written, 1 otherwise.\n";
constexpr std::string_view IMPORT_VERSION_TEXT = "quibcards " QUIBMAKE_VERSION "\n";
constexpr std::string_view IMPORT_USAGE_LINE =
    "Usage: quibcards [-o FILE] [--replace] [--quiz] [--field-separator S] [--card-separator S]\n"
    "                 [--columns Q,A] [--deck NAME] [--split] DECK\n";

// "quibcards: " and what follows, with a line feed: each message is one
// line.
std::string import_message(std::string_view text);
// "quibcards: DECK: " and what follows.
std::string import_message(PathView deck, std::string_view text);

// A problem of the quiz, at its line and column of the deck, or for a
// package's deck `by_card`, at its card.
std::string problem_message(PathView deck, const QuizProblem& problem, bool by_card = false);

// What follows the problems of a kind that are listed: "… and 5 more
// like these".
std::string more_problems_message(PathView deck, std::size_t more);

// A deck refused for characters of which some have a handheld form.
std::string replace_message(PathView deck, std::size_t with_form, std::size_t outside);

// A column of --columns that the deck does not have.
std::string unknown_column_message(PathView deck, const std::string& column);

// A deck of more cards than a quiz holds, without --split.
std::string too_many_cards_message(PathView deck, const Deck& read);
std::string too_many_cards_message(PathView deck, std::size_t cards);

// What the deck became: the cards, the database name (with --split the
// first and the last) and what reading it changed, as one line.
std::string summary_message(PathView deck, const Deck& read, bool split);
// The same of --split's quizzes made a part at a time: `made` says the
// cards, as cards_made does.
std::string parts_summary_message(PathView deck, const std::string& made,
                                  const std::u32string& first, const std::u32string& last,
                                  const DeckChanges& changes);

// A package refused, and why.
std::string package_refusal_message(PathView package, const PackageRead& read);

// What --quiz, or a separator, or --deck says where the input is the other
// kind: a package, or a deck that is none.
std::string not_for_package_message(PathView package);
std::string deck_only_for_package_message(PathView deck);

// A card whose template names a field its note type lacks.
std::string card_problem_message(PathView package, const PackageCardProblem& problem);
// After them: nothing is written.
std::string card_problems_refusal(PathView package, std::size_t problems);

// What the package held: the collection read, its cards and notes, the
// suspended ones and those whose media were not read, then each deck.
std::string package_summary(PathView package, const PackageRead& read);

// What --quiz did with a question file read as `encoding`, as one line.
std::string question_file_summary(PathView file, DeckEncoding encoding);

#endif
