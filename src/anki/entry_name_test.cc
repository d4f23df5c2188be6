/*
 * Runs climbs_out over a table of names, among them ones that go up and come back without leaving
 * the folder, such as "a/b/../../c", and the empty name, which counts as climbing out.
 */
#include "anki/entry_name.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryName, ANameThatWouldLandOutsideClimbsOut) {
  const struct {
    const char* name;
    bool climbs;
  } cases[] = {
      {"collection.anki2", false},
      {"media", false},
      {"0", false},
      {"a/../b", false},
      {"./a", false},
      {"a/b/../../c", false},
      {"../x", true},
      {"/x", true},
      {"x/../../y", true},
      {"..\\x", true},
      {"a\\b", true},
      {"C:x", true},
      {"..", true},
      {"", true},
      {"a/./../..", true},
  };
  for (const auto& c : cases) EXPECT_EQ(climbs_out(c.name), c.climbs) << c.name;
}

}  // namespace
