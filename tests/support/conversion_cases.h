/*
 * Pairs the bytes of an input text with the console output and database a conversion must give, as
 * data with no test logic of its own. The rows lean on database_bytes.h for building inputs and
 * expected databases: bytes() takes hex text, repeat() makes long lines and database() takes a
 * name and its records. Expected results are exact, down to carriage returns and zero bytes, so
 * changing a message or a limit in the converter means changing the rows that state it.
 */
#ifndef QUIBMAKE_TESTS_SUPPORT_CONVERSION_CASES_H
#define QUIBMAKE_TESTS_SUPPORT_CONVERSION_CASES_H

#include <optional>
#include <string>

#include "database_bytes.h"

// The conversions that every build must give alike: the native and the
// Windows end-to-end tests and the DOS tests run the same table.

inline const std::string START =
    "Quibbo <- Text file conversion Utility\n"
    "Version 1.0\n\n\n"
    "The format of the text file must be one question per line,\n"
    "followed by an answer line,\n"
    "with no final return character on the last line\n\n"
    "Command Line Argument Usage:\n quibmake.exe <input_file>\n";
// Repeats the last two lines of START as a separate literal, so a change to the usage text has to
// be made in both.
inline const std::string USAGE = "Command Line Argument Usage:\n quibmake.exe <input_file>\n";

// Rows fill this aggregate by position, so a field inserted anywhere but at the end shifts the
// values of each row in CASES.
struct Case {
  const char* name;
  // Has to reach the disk byte for byte, since carriage returns and the lack of a last line feed
  // are what several rows test. A literal with a zero byte needs an explicit length, as in
  // "N\nab\0cd\nx" with 9; without it the string would stop at "N\nab".
  std::string question_file;        // written as quiz.txt
  // The name is echoed with its own line feed, if it has one, which is why "Quiz" alone runs into
  // "Questions converted". Record numbers follow from 0, then the count of record pairs, rounded
  // down: three records give 1.
  std::string expected_output;      // after the texts of every run
  // A refusal is nullopt, not an empty string; a name without records is still accepted and has a
  // database.
  std::optional<std::string> expected_database;  // quiz.pdb; none: refused
};

// Rows sit in pairs on both sides of a limit. A name may take 31 bytes with its line feed: 30
// letters pass, 31 are refused. A line ended by a line feed may hold 200 bytes, not counting the
// line ending, while a last line without one may hold 499. Refusals count records from 1 but
// progress counts from 0, so the third record prints 2 and then fails as record 3. Only one
// carriage return is dropped, and only before a line feed: "A\r\r\n" is stored as "A\r".
inline const Case CASES[] = {
    {"worked_example", bytes("44 65 6D 6F 0D 0A 32 2B 32 3F 0D 0A 34"),
     "quiz.txt quiz.pdb Demo\n0\n1\nQuestions converted: 1\n", DEMO_DATABASE},
    {"only_a_name_line", "Quiz\n", "quiz.txt quiz.pdb Quiz\nQuestions converted: 0\n",
     bytes("51 75 69 7A 0A 00 00 00 00 00 00 00 00 00 00 00 "
           "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
           "00 00 00 00 33 33 26 75 33 33 26 75 00 00 00 00 "
           "00 00 00 00 00 00 00 00 00 00 00 00 51 62 44 62 "
           "51 75 69 62 00 00 00 00 00 00 00 00 00 00 8C 00")},
    {"name_without_line_feed", "Quiz", "quiz.txt quiz.pdb QuizQuestions converted: 0\n",
     database("Quiz", {})},
    {"one_record", "N\nWhy?",
     "quiz.txt quiz.pdb N\n0\nQuestions converted: 0\n",
     bytes("4E 0A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
           "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
           "00 00 00 00 33 33 26 75 33 33 26 75 00 00 00 00 "
           "00 00 00 00 00 00 00 00 00 00 00 00 51 62 44 62 "
           "51 75 69 62 00 00 00 00 00 00 00 00 00 01 00 00 "
           "00 58 00 00 00 00 8C 00 00 00 00 00 00 00 00 00 "
           "00 00 00 00 00 00 00 00 57 68 79 3F 00")},
    {"three_records_round_down", "N\nq\na\nq\n",
     "quiz.txt quiz.pdb N\n0\n1\n2\nQuestions converted: 1\n",
     database("N\n", {"q", "a", "q"})},
    {"line_feed_after_last_line_adds_nothing", "N\nq\na\n",
     "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n", database("N\n", {"q", "a"})},
    {"two_line_feeds_at_the_end_add_an_empty_record", "N\nq\na\n\n",
     "quiz.txt quiz.pdb N\n0\n1\n2\nQuestions converted: 1\n",
     database("N\n", {"q", "a", ""})},
    {"lone_carriage_return_stays", "N\nQ\rA\n",
     "quiz.txt quiz.pdb N\n0\nQuestions converted: 0\n", database("N\n", {"Q\rA"})},
    {"two_carriage_returns_leave_one", "N\r\nA\r\r\nB\r",
     "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n",
     database("N\n", {"A\r", "B\r"})},
    {"end_of_text_byte_ends_the_text", "N\nq\na\x1Aq2\na2\n",
     "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n", database("N\n", {"q", "a"})},
    {"zero_byte_ends_the_record_text", std::string("N\nab\0cd\nx", 9),
     "quiz.txt quiz.pdb N\n0\n1\nQuestions converted: 1\n", database("N\n", {"ab", "x"})},
    {"zero_byte_line_escapes_the_length_test",
     "N\n" + std::string(1, '\0') + repeat('x', 300) + "\n",
     "quiz.txt quiz.pdb N\n0\nQuestions converted: 0\n", database("N\n", {""})},
    {"name_of_31_bytes_with_line_feed", repeat('n', 30) + "\nq",
     "quiz.txt quiz.pdb " + repeat('n', 30) + "\n0\nQuestions converted: 0\n",
     database(repeat('n', 30) + "\n", {"q"})},
    {"name_of_32_bytes_refused", repeat('n', 31) + "\nq",
     "quiz.txt quiz.pdb " + repeat('n', 31) + "\nDatabase name invalid\n", std::nullopt},
    {"empty_file_refused", "", "quiz.txt quiz.pdb Database name invalid\n", std::nullopt},
    {"file_starting_with_end_of_text_refused", "\x1AN\nq\n",
     "quiz.txt quiz.pdb Database name invalid\n", std::nullopt},
    {"zero_byte_cuts_the_name_and_its_line_feed", std::string("Na\0me\nq", 8),
     "quiz.txt quiz.pdb Na0\nQuestions converted: 0\n", database("Na", {"q"})},
    {"line_feed_alone_is_a_name", "\nq\n",
     "quiz.txt quiz.pdb \n0\nQuestions converted: 0\n", database("\n", {"q"})},
    {"record_of_200_bytes_accepted", "N\n" + repeat('x', 200) + "\r\n",
     "quiz.txt quiz.pdb N\n0\nQuestions converted: 0\n",
     database("N\n", {repeat('x', 200)})},
    {"record_of_201_bytes_refused_as_third_line",
     "N\nq\na\n" + repeat('x', 201) + "\nlast",
     "quiz.txt quiz.pdb N\n0\n1\n2\nLine data too long at record : 3 \n", std::nullopt},
    {"last_line_of_300_bytes_stored_whole", "N\n" + repeat('x', 300),
     "quiz.txt quiz.pdb N\n0\nQuestions converted: 0\n",
     database("N\n", {repeat('x', 300)})},
    {"last_line_of_499_bytes_stored_whole", "N\n" + repeat('x', 499),
     "quiz.txt quiz.pdb N\n0\nQuestions converted: 0\n",
     database("N\n", {repeat('x', 499)})},
    {"last_line_of_500_bytes_refused", "N\nq\n" + repeat('x', 500),
     "quiz.txt quiz.pdb N\n0\n1\nLine data too long at record : 2 \n", std::nullopt},
    {"first_piece_of_a_4000_byte_line_refused", "N\n" + repeat('x', 4000) + "\n",
     "quiz.txt quiz.pdb N\n0\nLine data too long at record : 1 \n", std::nullopt},
    {"name_line_of_carriage_returns_only", "N\rq\ra",
     "quiz.txt quiz.pdb N\rq\raQuestions converted: 0\n", database("N\rq\ra", {})},
};

// Differs from the databases spelled out in the table, so a comparison can tell this content from
// theirs.
inline const std::string OLD_DATABASE = "an old database, byte for byte\n";

#endif
