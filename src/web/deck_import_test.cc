#include "web/deck_import.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/deck.h"
#include "support/database_bytes.h"

namespace {

TEST(DeckImport, TheOfferAsTheScriptReadsIt) {
  Deck deck = read_deck(
      "#html:true\n"
      "\"say \"\"<b>hi</b>\"\"\"\ta\\b\n2\t2\n3\t3\n4\t4\n5\t5\n6\t6\n",
      "my: deck?.tsv", {});
  EXPECT_EQ(deck_offer_json(deck),
            "{\"cards\":6,\"first\":[[\"say \\\"hi\\\"\",\"a\\\\b\"],[\"2\",\"2\"],[\"3\",\"3\"],"
            "[\"4\",\"4\"],[\"5\",\"5\"]],\"field_separator\":\"tab\","
            "\"card_separator\":\"newline\",\"name\":\"my: deck?\","
            "\"file_name\":\"my_ deck_.txt\",\"made\":\"6 cards\",\"columns\":[{\"name\":\"\","
            "\"first\":\"say \\\"hi\\\"\"},{\"name\":\"\",\"first\":\"a\\\\b\"}],"
            "\"question_column\":1,\"answer_column\":2,\"parts\":[],"
            "\"changes\":[\"HTML removed from 1 card\"]}");
  Deck quizlet = read_deck("caf\xC3\xA9 - x", "", {" - ", "\\n\\n"});
  EXPECT_EQ(deck_offer_json(quizlet),
            "{\"cards\":1,\"first\":[[\"caf\xC3\xA9\",\"x\"]],\"field_separator\":\" - \","
            "\"card_separator\":\"\\\\n\\\\n\",\"name\":\"Flashcards\","
            "\"file_name\":\"Flashcards.txt\",\"made\":\"1 card\",\"columns\":[{\"name\":\"\","
            "\"first\":\"caf\xC3\xA9\"},{\"name\":\"\",\"first\":\"x\"}],\"question_column\":1,"
            "\"answer_column\":2,\"parts\":[],\"changes\":[]}");
  // The columns by name and first text, those chosen, and the parts of a
  // deck larger than a quiz.
  std::string big = "#columns:Word\tMeaning\tNotes\n";
  for (int k = 1; k <= 3001; ++k) big += "w" + std::to_string(k) + "\tm\t\n";
  std::string json = deck_offer_json(read_deck(big, "big.tsv", {}, {"Meaning", "1", true}));
  EXPECT_NE(
      json.find(",\"made\":\"3001 cards\",\"columns\":[{\"name\":\"Word\",\"first\":\"w1\"},"
                "{\"name\":\"Meaning\",\"first\":\"m\"},{\"name\":\"Notes\",\"first\":\"\"}],"
                "\"question_column\":2,\"answer_column\":1,"
                "\"parts\":[{\"first\":1,\"last\":1500,\"name\":\"big 1\",\"file_name\":"
                "\"big 1.txt\"},{\"first\":1501,\"last\":3000,\"name\":\"big 2\",\"file_name\":"
                "\"big 2.txt\"},{\"first\":3001,\"last\":3001,\"name\":\"big 3\",\"file_name\":"
                "\"big 3.txt\"}],"),
      std::string::npos)
      << json;
}

TEST(DeckImport, SavedCardsOfTheQuizsDatabase) {
  std::string bytes = database("Quiz\n", {"a\tb", "\xE9"});
  EXPECT_EQ(cards_of_database(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()),
            "#separator:tab\n#html:false\n#deck:Quiz\n\"a\tb\"\t\xC3\xA9\n");
  EXPECT_EQ(cards_of_database(reinterpret_cast<const unsigned char*>("x"), 1), "");
}

TEST(DeckImport, TheHandheldFormsAsTheScriptReadsThem) {
  const std::string json = handheld_forms_json();
  const std::string first = "{\"8199\":\"\xC2\xA0\",\"8239\":\"\xC2\xA0\",\"8201\":\" \",";
  const std::string last = ",\"7929\":\"y\"}";
  EXPECT_EQ(json.substr(0, first.size()), first);
  EXPECT_NE(json.find(",\"64257\":\"fi\",\"64258\":\"fl\",\"8594\":\"->\","), std::string::npos);
  EXPECT_NE(json.find(",\"65374\":\"~\",\"256\":\"A\","), std::string::npos);
  EXPECT_NE(json.find(",\"472\":\"\xC3\xBC\","), std::string::npos);
  EXPECT_EQ(json.substr(json.size() - last.size()), last);
}

}  // namespace
