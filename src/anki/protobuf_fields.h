#ifndef QUIBMAKE_ANKI_PROTOBUF_FIELDS_H
#define QUIBMAKE_ANKI_PROTOBUF_FIELDS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The few fields of a newer collection's protobuf blobs that a card needs,
// read from the wire format: a message is a run of fields, each a key
// (field number << 3 | wire type) and its value. Anki's notetypes.proto
// numbers them:
//   Notetype.Config           Kind kind = 1 (KIND_NORMAL 0, KIND_CLOZE 1)
//   Notetype.Template.Config  string q_format = 1; string a_format = 2
constexpr std::uint32_t NOTETYPE_KIND_FIELD = 1;
constexpr std::uint64_t NOTETYPE_KIND_CLOZE = 1;
constexpr std::uint32_t TEMPLATE_QUESTION_FIELD = 1;
constexpr std::uint32_t TEMPLATE_ANSWER_FIELD = 2;

// The last value of field `number` as a varint (wire type 0): none where
// the message lacks it. A message that does not decode gives none too,
// and `broken` is set.
std::optional<std::uint64_t> varint_field(std::string_view message, std::uint32_t number,
                                          bool& broken);
// The last value of field `number` as bytes (wire type 2).
std::optional<std::string> bytes_field(std::string_view message, std::uint32_t number,
                                       bool& broken);

#endif
