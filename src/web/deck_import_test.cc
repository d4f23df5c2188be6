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
            "\"file_name\":\"my_ deck_.txt\",\"changes\":[\"HTML removed from 1 card\"]}");
  Deck quizlet = read_deck("caf\xC3\xA9 - x", "", {" - ", "\\n\\n"});
  EXPECT_EQ(deck_offer_json(quizlet),
            "{\"cards\":1,\"first\":[[\"caf\xC3\xA9\",\"x\"]],\"field_separator\":\" - \","
            "\"card_separator\":\"\\\\n\\\\n\",\"name\":\"Flashcards\","
            "\"file_name\":\"Flashcards.txt\",\"changes\":[]}");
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
