#include "web/package_read.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the page's script is told, whole: a refusal in quibcards's words
// with the file named, and a read with its decks, counts and problems, the
// texts escaped as JSON.
TEST(PackageRead, WhatTheScriptIsTold) {
  PackageRead refused;
  refused.refusal = PackageRefusal::unreadable_collection;
  refused.collection = "collection.anki2";
  refused.detail = "file is not a database";
  EXPECT_EQ(package_read_json(refused, "dir/languages.apkg"),
            "{\"supported\":true,\"refusal\":\"quibcards: dir/languages.apkg: its collection collection.anki2 is "
            "no database that SQLite can open (file is not a database)\\u000a\","
            "\"deck_text\":\"\",\"decks\":[],\"collection\":\"collection.anki2\",\"cards\":0,"
            "\"notes\":0,\"suspended_cards\":0,\"media_cards\":0,\"problems\":[]}");

  PackageRead read;
  read.collection = "collection.anki21b";
  read.deck_text = "#separator:tab\n\"q\"\ta\\b\n";
  read.decks = {{"Default", 0}, {"Languages::French", 1}};
  read.cards = 1;
  read.notes = 1;
  read.suspended_cards = 1;
  read.media_cards = 1;
  read.problems = {{2, "Card 2", "Extra"}};
  EXPECT_EQ(package_read_json(read, "languages.apkg"),
            "{\"supported\":true,\"refusal\":\"\",\"deck_text\":\"#separator:tab\\u000a\\\"q\\\"\\u0009a\\\\b\\u000a\","
            "\"decks\":[{\"name\":\"Default\",\"cards\":0},{\"name\":\"Languages::French\","
            "\"cards\":1}],\"collection\":\"collection.anki21b\",\"cards\":1,\"notes\":1,"
            "\"suspended_cards\":1,\"media_cards\":1,\"problems\":[\"card 2 (Card 2): its "
            "template names Extra, a field its note type lacks\"]}");

  PackageRead unsupported;
  unsupported.refusal = PackageRefusal::no_support;
  EXPECT_EQ(package_read_json(unsupported, "languages.apkg").substr(0, 32),
            "{\"supported\":false,\"refusal\":\"\",");
}

}  // namespace
