// The DOS program's getenv: the scan of its environment's strings.

#include "os/dos_environment.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// The value of `name` in an environment of exactly the bytes given, in a
// block of their size, so that AddressSanitizer sees a read past them, as
// it sees a write past the value's room.
std::optional<std::string> value_of(const std::string& environment, const char* name) {
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[environment.size()]);
  for (std::size_t k = 0; k < environment.size(); ++k)
    bytes[k] = static_cast<unsigned char>(environment[k]);
  auto byte_at = [&bytes](std::uint32_t at) { return bytes[at]; };
  char value[ENVIRONMENT_VALUE_SIZE];
  if (!environment_value(byte_at, static_cast<std::uint32_t>(environment.size()), name, value))
    return std::nullopt;
  return std::string(value);
}

std::string strings(const std::string& text) { return text + std::string(1, '\0'); }

TEST(DosEnvironment, ANameIsTheWholeTextBeforeItsEqualsSign) {
  const std::string end(1, '\0');
  const struct {
    std::string environment;
    std::optional<std::string> lang;
  } cases[] = {
      {strings("LANGUAGE=x") + end, std::nullopt},
      {strings("LANGUAGE=x") + strings("LANG=de_DE.CP850") + end, "de_DE.CP850"},
      {strings("XLANG=x") + strings("LAN=y") + end, std::nullopt},
      {strings("PATH=C:\\DOS") + strings("LANG=") + end, ""},
      {strings("LANG=a=b") + end, "a=b"},
      {end, std::nullopt},
      {"", std::nullopt},
      // An environment that its size ends, with no zero bytes after it.
      {"LANG=en", "en"},
      {"LAN", std::nullopt},
      {"LANG", std::nullopt},
      // The longest value taken, and one byte more, which counts as unset.
      {strings("LANG=" + std::string(255, 'v')) + end, std::string(255, 'v')},
      {strings("LANG=" + std::string(256, 'v')) + end, std::nullopt},
      {"LANG=" + std::string(256, 'v'), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.substr(0, 40));
    EXPECT_EQ(value_of(c.environment, "LANG"), c.lang);
  }
}

}  // namespace
