#include "anki/protobuf_fields.h"

namespace {

enum WireType : std::uint64_t { VARINT = 0, FIXED64 = 1, LENGTH_DELIMITED = 2, FIXED32 = 5 };

bool read_varint(std::string_view message, std::size_t& at, std::uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= message.size()) return false;
    auto byte = static_cast<unsigned char>(message[at++]);
    value |= std::uint64_t{byte & 0x7Fu} << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// A field as found: its number, its wire type, and its value, a varint's
// or the bytes of a length-delimited one.
struct WireField {
  std::uint32_t number = 0;
  std::uint64_t type = 0;
  std::uint64_t varint = 0;
  std::string_view bytes;
};

// One field at `at`, which then follows it; false where none decodes there.
bool next_field(std::string_view message, std::size_t& at, WireField& field) {
  std::uint64_t key = 0;
  if (!read_varint(message, at, key)) return false;
  field.number = static_cast<std::uint32_t>(key >> 3);
  field.type = key & 7;
  switch (field.type) {
    case VARINT:
      return read_varint(message, at, field.varint);
    case FIXED64:
    case FIXED32: {
      std::size_t size = field.type == FIXED64 ? 8 : 4;
      if (message.size() - at < size) return false;
      at += size;
      return true;
    }
    case LENGTH_DELIMITED: {
      std::uint64_t size = 0;
      if (!read_varint(message, at, size) || size > message.size() - at) return false;
      field.bytes = message.substr(at, static_cast<std::size_t>(size));
      at += static_cast<std::size_t>(size);
      return true;
    }
    default:
      return false;
  }
}

// The last field of `number` and `type`, as protobuf takes the last of a
// field given twice; none where the message does not decode, which sets
// `broken`.
std::optional<WireField> last_field(std::string_view message, std::uint32_t number,
                                    std::uint64_t type, bool& broken) {
  std::optional<WireField> found;
  std::size_t at = 0;
  while (at < message.size()) {
    WireField field;
    if (!next_field(message, at, field)) {
      broken = true;
      return std::nullopt;
    }
    if (field.number == number && field.type == type) found = field;
  }
  return found;
}

}  // namespace

std::optional<std::uint64_t> varint_field(std::string_view message, std::uint32_t number,
                                          bool& broken) {
  std::optional<WireField> found = last_field(message, number, VARINT, broken);
  if (!found) return std::nullopt;
  return found->varint;
}

std::optional<std::string> bytes_field(std::string_view message, std::uint32_t number,
                                       bool& broken) {
  std::optional<WireField> found = last_field(message, number, LENGTH_DELIMITED, broken);
  if (!found) return std::nullopt;
  return std::string(found->bytes);
}
