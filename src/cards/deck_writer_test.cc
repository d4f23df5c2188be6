#include "cards/deck_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/database_bytes.h"

namespace {

TEST(DeckWriter, QuotesOnlyWhatATabSeparatedReaderWouldSplit) {
  const struct {
    const char* question;
    const char* answer;
    const char* card;
  } cases[] = {
      {"2+2?", "4", "2+2?\t4\n"},
      {"", "", "\t\n"},
      {"a\tb", "say \"hi\"", "\"a\tb\"\tsay \"hi\"\n"},
      {"\"quoted\" start", "x", "\"\"\"quoted\"\" start\"\tx\n"},
      {"two\nlines", "cr\r", "\"two\nlines\"\t\"cr\r\"\n"},
      {"caf\xC3\xA9", "\xE2\x82\xAC", "caf\xC3\xA9\t\xE2\x82\xAC\n"},
      {"#1 rule?", "a # b", "\"#1 rule?\"\ta # b\n"},
      {"tags: x", "Tags: y", "\"tags: x\"\tTags: y\n"},
  };
  for (const auto& c : cases) {
    std::string deck;
    append_card(deck, c.question, c.answer);
    EXPECT_EQ(deck, c.card) << c.question;
  }
}

// Anki reads the header's name as the deck's and every field as text.
TEST(DeckWriter, ADatabaseBecomesUtf8CardsUnderAnkisHeader) {
  std::string bytes = database("Capitals", {"Fran\xE7"
                                            "e",
                                            "Paris \x80", "Odd one"});
  Database read = read_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  ASSERT_EQ(read.refusal, DatabaseRefusal::none);
  EXPECT_EQ(deck_of_database(read),
            "#separator:tab\n#html:false\n#deck:Capitals\n"
            "Fran\xC3\xA7"
            "e\tParis \xE2\x82\xAC\nOdd one\t\n");

  Database demo = read_database(reinterpret_cast<const unsigned char*>(DEMO_DATABASE.data()),
                                DEMO_DATABASE.size());
  EXPECT_EQ(deck_of_database(demo), "#separator:tab\n#html:false\n#deck:Demo\n2+2?\t4\n");
}

// The same deck in parts, for a writer that holds one part at a time.
TEST(DeckWriter, InPartsJoinsIntoTheWholeDeck) {
  std::vector<std::string> texts;
  std::string expected = "#separator:tab\n#html:false\n#deck:N\n";
  for (int k = 0; k < 350; ++k) {
    texts.push_back(repeat('q', 200));
    texts.push_back(repeat('a', 199) + "\xE9");
    expected += repeat('q', 200) + "\t" + repeat('a', 199) + "\xC3\xA9\n";
  }
  std::string bytes = database("N\n", texts);
  Database read = read_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  ASSERT_EQ(read.refusal, DatabaseRefusal::none);
  std::vector<std::string> parts;
  deck_of_database_in_parts(read, [&](std::string_view part) { parts.emplace_back(part); });
  std::string joined;
  for (const std::string& part : parts) joined += part;
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(parts.size(), 3u);
}

// A record's ASCII goes out in runs, eight bytes at a time: a character
// that is not ASCII is converted at every place in the run, and so is one
// that ends the record.
TEST(DeckWriter, EveryPlaceOfACharacterBeyondAscii) {
  for (std::size_t before = 0; before <= 17; ++before) {
    std::string question = std::string(before, 'q') + "\xE9" + std::string(17 - before, 'r');
    std::string answer = std::string(before, 'a') + "\x80";
    std::string bytes = database("N", {question, answer});
    Database read = read_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_EQ(read.refusal, DatabaseRefusal::none);
    EXPECT_EQ(deck_of_database(read), "#separator:tab\n#html:false\n#deck:N\n" +
                                          std::string(before, 'q') + "\xC3\xA9" +
                                          std::string(17 - before, 'r') + "\t" +
                                          std::string(before, 'a') + "\xE2\x82\xAC\n")
        << before;
  }
}

}  // namespace
