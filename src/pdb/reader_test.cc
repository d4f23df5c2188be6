/*
 * Checks which byte strings read_database accepts or refuses, and what the accepted ones hold.
 * Each test wraps a file in Read, whose constructor copies the bytes and reads the database from
 * that copy. Tests that go on to ask for the name or the texts first require refusal to be none.
 * Many of the files are DEMO_DATABASE with a few bytes patched or its end cut off, so that a
 * refusal can be traced to what was changed.
 */
#include "pdb/reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/database_bytes.h"

namespace {

// The database and its reading, with the bytes in a buffer of their exact
// size, so that a read past them is caught under AddressSanitizer.
struct Read {
  explicit Read(const std::string& file)
      : buffer(file.begin(), file.end()),
        database(read_database(buffer.data(), buffer.size())) {}
  // Has to stand before database: members are initialized in the order of their declaration, and
  // read_database is given this buffer's bytes.
  std::vector<unsigned char> buffer;
  Database database;
};

std::string text(DatabaseText text) {
  // Built from the length, so that a zero byte within the text would show up in a comparison
  // instead of ending the string early.
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

// Call it only once refusal is known to be none.
std::vector<std::string> texts(const Database& database) {
  std::vector<std::string> all;
  for (int k = 0; k < record_count(database); ++k)
    all.push_back(text(record_text(database, k)));
  return all;
}

using Texts = std::vector<std::string>;

TEST(DatabaseReader, ReadsWhatTheWriterWrites) {
  // The list entries take bytes 78 to 93 and the gap bytes 94 and 95, so the first record starts
  // at 96 (0x60). It is 16 prefix bytes, four of text and a zero, which puts the second at 117
  // (0x75) and the end of the file at 135 (0x87).
  Read read(DEMO_DATABASE);
  ASSERT_EQ(read.database.refusal, DatabaseRefusal::none);
  EXPECT_EQ(text(database_name(read.database)), "Demo\n");
  EXPECT_EQ(texts(read.database), (Texts{"2+2?", "4"}));

  // Cut just before the record count at byte 76; the new bytes are a count of zero and the gap.
  Read empty(DEMO_DATABASE.substr(0, 76) + bytes("00 00 8C 00"));
  ASSERT_EQ(empty.database.refusal, DatabaseRefusal::none);
  EXPECT_EQ(record_count(empty.database), 0);
}

// A database that a handheld synced, with every field that quibmake leaves
// zero set, and the worked example without its gap bytes.
TEST(DatabaseReader, TakesDatabasesFromElsewhere) {
  Read read(SYNCED_DATABASE);
  ASSERT_EQ(read.database.refusal, DatabaseRefusal::none);
  EXPECT_EQ(text(database_name(read.database)), "Capitals");
  EXPECT_EQ(texts(read.database), (Texts{"Paris", "Rome"}));

  // The worked example without its gap bytes.
  Read no_gap(DEMO_DATABASE.substr(0, 78) +
              bytes("00 00 00 5E 00 00 00 00 00 00 00 73 00 00 00 00") +
              DEMO_DATABASE.substr(96));
  // With no gap the list ends at 78 + 2 * 8 = 94 (0x5E), so both offsets are two lower than in
  // DEMO_DATABASE.
  ASSERT_EQ(no_gap.database.refusal, DatabaseRefusal::none);
  EXPECT_EQ(texts(no_gap.database), (Texts{"2+2?", "4"}));
}

TEST(DatabaseReader, NameFieldWithoutZeroIsAllOfIt) {
  // Fills all 32 bytes of the name field, so that only the field's size can end the name.
  Read read(patched(DEMO_DATABASE, 0,
                    "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 "
                    "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 0A"));
  ASSERT_EQ(read.database.refusal, DatabaseRefusal::none);
  EXPECT_EQ(text(database_name(read.database)), std::string(31, 'A') + "\n");

  // The 41 behind the zero byte must not become part of the name.
  Read empty(patched(DEMO_DATABASE, 0, "00 41"));
  ASSERT_EQ(empty.database.refusal, DatabaseRefusal::none);
  EXPECT_EQ(text(database_name(empty.database)), "");
}

TEST(DatabaseReader, RefusesWhatIsNoQuibboDatabase) {
  using R = DatabaseRefusal;
  // The offsets sit right at the limits. 0x5D is the last byte of the record list, and 0x87 is the
  // first past the file. A second record at 0x70 leaves the first 16 bytes, its prefix alone; at
  // 0x71 it leaves one byte of text and no zero. With a count of 3 the list would reach to 102,
  // past the first record at 96.
  const struct {
    const char* name;
    std::string file;
    DatabaseRefusal refusal;
    // The index of the record refused, from 0; also 0 where the refusal concerns the whole file.
    int record;
  } cases[] = {
      {"empty", "", R::too_short_for_header, 0},
      {"one_byte_short_of_a_header", DEMO_DATABASE.substr(0, 77), R::too_short_for_header, 0},
      {"wrong_type", patched(DEMO_DATABASE, 60, "54 45 58 74"), R::wrong_type, 0},
      {"wrong_creator", patched(DEMO_DATABASE, 64, "52 45 41 64"), R::wrong_creator, 0},
      {"resource_database", patched(DEMO_DATABASE, 32, "00 01"), R::resource_database, 0},
      {"resource_bit_among_others", patched(DEMO_DATABASE, 32, "80 09"),
       R::resource_database, 0},
      {"record_count_too_large", patched(DEMO_DATABASE, 76, "FF FF"),
       R::record_list_outside_file, 0},
      {"record_in_an_empty_database", patched(DEMO_DATABASE.substr(0, 80), 76, "00 01"),
       R::record_list_outside_file, 0},
      {"record_count_one_more", patched(DEMO_DATABASE, 76, "00 03"),
       R::record_inside_record_list, 0},
      {"record_in_the_header", patched(DEMO_DATABASE, 78, "00 00 00 00"),
       R::record_inside_record_list, 0},
      {"record_in_the_record_list", patched(DEMO_DATABASE, 86, "00 00 00 5D"),
       R::record_inside_record_list, 1},
      {"record_at_the_end", patched(DEMO_DATABASE, 86, "00 00 00 87"),
       R::record_outside_file, 1},
      {"record_at_the_largest_offset", patched(DEMO_DATABASE, 78, "FF FF FF FF"),
       R::record_outside_file, 0},
      {"two_records_at_one_offset", patched(DEMO_DATABASE, 86, "00 00 00 60"),
       R::record_not_ascending, 1},
      {"records_in_reverse",
       patched(DEMO_DATABASE, 78, "00 00 00 75 00 00 00 00 00 00 00 60"),
       R::record_not_ascending, 1},
      {"record_of_16_bytes", patched(DEMO_DATABASE, 86, "00 00 00 70"),
       R::record_too_short, 0},
      {"record_of_17_bytes_without_zero", patched(DEMO_DATABASE, 86, "00 00 00 71"),
       R::record_without_zero, 0},
      {"last_record_of_16_bytes", DEMO_DATABASE.substr(0, 133), R::record_too_short, 1},
      {"last_record_without_its_zero", DEMO_DATABASE.substr(0, 134), R::record_without_zero, 1},
      {"text_running_into_the_next_record", patched(DEMO_DATABASE, 116, "3F"),
       R::record_without_zero, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Read read(c.file);
    EXPECT_EQ(read.database.refusal, c.refusal);
    EXPECT_EQ(read.database.refused_record, c.record);
  }
}

}  // namespace
