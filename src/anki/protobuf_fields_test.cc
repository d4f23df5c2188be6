#include "anki/protobuf_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Anki's notetypes.proto:
//   message Notetype { message Config { Kind kind = 1; uint32 sort_field_idx = 2;
//                                        string css = 3; ... }
//                      message Template { message Config { string q_format = 1;
//                                                          string a_format = 2; ... } } }
//   enum Kind { KIND_NORMAL = 0; KIND_CLOZE = 1; }
TEST(ProtobufFields, TheFieldNumbersAreAnkis) {
  EXPECT_EQ(NOTETYPE_KIND_FIELD, 1u);
  EXPECT_EQ(NOTETYPE_KIND_CLOZE, 1u);
  EXPECT_EQ(TEMPLATE_QUESTION_FIELD, 1u);
  EXPECT_EQ(TEMPLATE_ANSWER_FIELD, 2u);
}

TEST(ProtobufFields, FieldsAreFoundAmongOthers) {
  bool broken = false;
  // kind = 1, sort_field_idx = 300 (two bytes), css = "x", a fixed64 and a
  // fixed32 of fields 4 and 5.
  std::string config("\x08\x01\x10\xAC\x02\x1A\x01x\x21" "12345678" "\x2D" "1234", 22);
  EXPECT_EQ(varint_field(config, 1, broken), 1u);
  EXPECT_EQ(varint_field(config, 2, broken), 300u);
  EXPECT_EQ(bytes_field(config, 3, broken), "x");
  EXPECT_EQ(varint_field(config, 6, broken), std::nullopt);
  // The kind as bytes is no kind.
  EXPECT_EQ(bytes_field(config, 1, broken), std::nullopt);
  EXPECT_FALSE(broken);
  // The last of a field given twice, as protobuf takes it.
  std::string twice("\x0A\x01q\x12\x01" "a\x0A\x02qq", 10);
  EXPECT_EQ(bytes_field(twice, 1, broken), "qq");
  EXPECT_EQ(bytes_field(twice, 2, broken), "a");
  EXPECT_EQ(bytes_field("", 1, broken), std::nullopt);
  EXPECT_FALSE(broken);
}

TEST(ProtobufFields, AMessageThatDoesNotDecodeIsBroken) {
  for (std::string message : {std::string("\x0A\x05q", 3), std::string("\x08\x80", 2),
                              std::string("\x0B", 1), std::string("\x09" "1234", 5)}) {
    bool broken = false;
    EXPECT_EQ(bytes_field(message, 1, broken), std::nullopt);
    EXPECT_TRUE(broken);
  }
}

}  // namespace
