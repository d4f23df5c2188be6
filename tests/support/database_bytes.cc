#include "database_bytes.h"

#include <cassert>
#include <sstream>

std::string bytes(const std::string& hex) {
  std::string out;
  std::istringstream in(hex);
  std::string pair;
  while (in >> pair) out += static_cast<char>(std::stoi(pair, nullptr, 16));
  return out;
}

std::string repeat(char byte, std::size_t count) { return std::string(count, byte); }

std::string be16(std::uint32_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string be32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string patched(std::string file, std::size_t at, const std::string& hex) {
  std::string patch = bytes(hex);
  file.replace(at, patch.size(), patch);
  return file;
}

std::string database(const std::string& name, const std::vector<std::string>& texts) {
  assert(name.size() <= 32);
  std::string out = name + repeat('\0', 32 - name.size());
  out += bytes("00 00 00 00 33 33 26 75 33 33 26 75") + repeat('\0', 16) +
         "QbDbQuib" + repeat('\0', 8) + be16(static_cast<std::uint32_t>(texts.size()));
  std::uint32_t offset = 80 + 8 * static_cast<std::uint32_t>(texts.size());
  for (const std::string& text : texts) {
    out += be32(offset) + repeat('\0', 4);
    offset += 16 + static_cast<std::uint32_t>(text.size()) + 1;
  }
  out += bytes("8C 00");
  for (const std::string& text : texts) out += repeat('\0', 16) + text + '\0';
  return out;
}
