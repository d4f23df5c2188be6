// The DOS program's getenv: the scan of its environment's strings.

#include "os/dos_environment.h"

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// The value of `name` in the first `size` bytes of `buffer` (all of them
// where `size` is npos). A read past them fails the test, though the
// buffer may go on; AddressSanitizer sees a write past the value's room.
std::optional<std::string> value_of(const std::string& buffer, std::size_t size,
                                    const char* name) {
  std::uint32_t given = static_cast<std::uint32_t>(size == std::string::npos ? buffer.size() : size);
  auto byte_at = [&](std::uint32_t at) {
    if (at >= given) ADD_FAILURE() << "read at " << at << ", past the " << given << " bytes given";
    return at < buffer.size() ? static_cast<unsigned char>(buffer[at]) : '\0';
  };
  char value[ENVIRONMENT_VALUE_SIZE];
  if (!environment_value(byte_at, given, name, value)) return std::nullopt;
  return std::string(value);
}

std::string strings(const std::string& text) { return text + std::string(1, '\0'); }

TEST(DosEnvironment, ANameIsTheWholeTextBeforeItsEqualsSign) {
  const std::string end(1, '\0');
  constexpr std::size_t ALL = std::string::npos;
  const struct {
    std::string environment;
    std::size_t size;
    std::optional<std::string> lang;
  } cases[] = {
      {strings("LANGUAGE=x") + end, ALL, std::nullopt},
      {strings("LANGUAGE=x") + strings("LANG=de_DE.CP850") + end, ALL, "de_DE.CP850"},
      {strings("XLANG=x") + strings("LAN=y") + end, ALL, std::nullopt},
      {strings("PATH=C:\\DOS") + strings("LANG=") + end, ALL, ""},
      {strings("LANG=a=b") + end, ALL, "a=b"},
      {end, ALL, std::nullopt},
      {"", ALL, std::nullopt},
      // An environment that its size ends, with no zero bytes after it.
      {"LANG=en", ALL, "en"},
      {"LAN", ALL, std::nullopt},
      {"LANG", ALL, std::nullopt},
      {strings("LANG=en") + end, 3, std::nullopt},
      {strings("LANG=en") + end, 4, std::nullopt},
      {strings("LANG=en") + end, 6, "e"},
      // The longest value taken, and one byte more, which counts as unset.
      {strings("LANG=" + std::string(255, 'v')) + end, ALL, std::string(255, 'v')},
      {strings("LANG=" + std::string(256, 'v')) + end, ALL, std::nullopt},
      {"LANG=" + std::string(256, 'v'), ALL, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.substr(0, std::min<std::size_t>(c.size, 40)));
    EXPECT_EQ(value_of(c.environment, c.size, "LANG"), c.lang);
  }
}

}  // namespace
