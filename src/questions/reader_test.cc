#include "questions/reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_file_system.h"
#include "support/database_bytes.h"

namespace {

struct Decoded {
  std::vector<std::string> lines;
  LineStatus last = LineStatus::line_read;
};

// read_limit caps the bytes of one read. failing_read numbers the read that fails, counted from 1;
// with 0 none does.
Decoded decode(const std::string& file, std::size_t read_limit,
               int failing_read = 0) {
  MemoryFileSystem files;
  files.files["q"] = file;
  files.read_limit = read_limit;
  files.failing_read = failing_read;
  TextReader reader(files, files.open_for_reading("q"));
  Decoded decoded;
  TextLine line;
  // The assignment keeps the status that ends the loop, so that a caller can tell the end of the
  // text from a failed read. Each line is copied at once, as its bytes are valid only until the
  // next read.
  while ((decoded.last = reader.read_text_line(line)) == LineStatus::line_read)
    decoded.lines.emplace_back(reinterpret_cast<const char*>(line.bytes), line.size);
  return decoded;
}

using Lines = std::vector<std::string>;

// The lines must not depend on where the reads cut the file: every case
// runs with reads of every size from one byte up, and with whole blocks.
TEST(TextReader, TextRulesHoldWhereverReadsCutTheFile) {
  // A line holds at most 3999 bytes, its line feed included and a dropped carriage return not. So
  // 3998 bytes and a pair make one line, while 3999 bytes push the line feed into a line of its
  // own. The 9000 bytes split into 3999, 3999 and 1002.
  const struct {
    const char* name;
    std::string file;
    Lines lines;
  } cases[] = {
      {"empty", "", {}},
      {"line_feeds", "N\nq\na", {"N\n", "q\n", "a"}},
      {"pairs_lose_their_carriage_return", "N\r\nq\r\na\r\n", {"N\n", "q\n", "a\n"}},
      {"lone_carriage_return_stays", "Q\rA\n", {"Q\rA\n"}},
      {"two_carriage_returns_leave_one", "A\r\r\n", {"A\r\n"}},
      {"carriage_return_at_the_end_stays", "a\r", {"a\r"}},
      {"carriage_return_before_end_of_text_stays", "a\r\x1A\n", {"a\r"}},
      {"end_of_text_ends_everything", "N\nq\x1A" "a\nb\n", {"N\n", "q"}},
      {"end_of_text_first", "\x1Aq\n", {}},
      {"zero_bytes_do_not_end_a_line", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
      {"empty_lines", "\n\n", {"\n", "\n"}},
      {"line_of_3998_bytes_and_its_pair", repeat('x', 3998) + "\r\n",
       {repeat('x', 3998) + "\n"}},
      {"line_of_3999_bytes_is_cut_before_its_line_feed", repeat('x', 3999) + "\n",
       {repeat('x', 3999), "\n"}},
      {"pair_after_3999_bytes", repeat('x', 3999) + "\r\n", {repeat('x', 3999), "\n"}},
      {"carriage_return_as_3999th_byte_stays", repeat('x', 3998) + "\ry",
       {repeat('x', 3998) + "\r", "y"}},
      {"long_line_in_pieces", repeat('x', 9000) + "\n",
       {repeat('x', 3999), repeat('x', 3999), repeat('x', 1002) + "\n"}},
  };
  for (const auto& c : cases) {
    // Reads of one byte part every carriage return from its line feed. Reads of 4000 do so in
    // pair_after_3999_bytes, where the carriage return is byte 4000 and the line feed byte 4001.
    for (std::size_t limit : {1, 2, 3, 5, 7, 4000, 4001, 65536}) {
      Decoded decoded = decode(c.file, limit);
      EXPECT_EQ(decoded.lines, c.lines) << c.name << ", reads of " << limit;
      EXPECT_EQ(decoded.last, LineStatus::end_of_text) << c.name;
    }
  }
}

// Where the first zero byte of each line stands, found by scanning blocks
// and not lines.
TEST(TextReader, FindsTheFirstZeroByteOfEveryLine) {
  // The length 10 is given because the literal holds zero bytes, which would otherwise end it.
  std::string file = std::string("a\0b\0\ncc\n\0\n", 10) + repeat('x', 5000) + '\0' + "y\n" +
                     repeat('\0', 4100) + "\x1A";
  // A line with no zero byte gives its whole size, as "cc\n" gives 3. The 5000 bytes are cut at
  // 3999, leaving 1001 before the zero; the 4100 zero bytes make two lines, of 3999 and 101 bytes,
  // and both give 0.
  const std::vector<std::size_t> expected = {1, 3, 0, 3999, 1001, 0, 0};
  for (std::size_t limit : {1, 3, 4000, 65536}) {
    MemoryFileSystem files;
    files.files["q"] = file;
    files.read_limit = limit;
    TextReader reader(files, files.open_for_reading("q"));
    std::vector<std::size_t> lengths;
    TextLine line;
    while (reader.read_text_line(line) == LineStatus::line_read)
      lengths.push_back(line.length_before_zero);
    EXPECT_EQ(lengths, expected) << "reads of " << limit;
  }
}

// Which lines hold a byte beyond ASCII before their first zero byte, told
// by scanning blocks and not lines, wherever the reads cut the file and in
// a block after the first; a reader not asked tells none.
TEST(TextReader, TellsTheLinesThatHoldBytesBeyondAscii) {
  const std::string ascii_block = repeat('x', 99) + "\n";
  std::string file = "N\nCaf\xC3\xA9\nq\n" + std::string("a\0\xE9\n", 4) + "\xFF" +
                     repeat('x', 300) + "\nb\n";
  for (int k = 0; k < 700; ++k) file += ascii_block;
  file += std::string("\0\x80\n", 3) + repeat('y', 200) + "\xE2\x82\xAC\n" + "end\x1A\x80";
  std::vector<bool> expected = {false, true, false, false, true, false};
  expected.insert(expected.end(), 700, false);
  expected.insert(expected.end(), {false, true, false});
  for (std::size_t limit : {1, 3, 4000, 65536}) {
    for (AsciiLines ascii : {AsciiLines::told, AsciiLines::untold}) {
      MemoryFileSystem files;
      files.files["q"] = file;
      files.read_limit = limit;
      TextReader reader(files, files.open_for_reading("q"), ascii);
      std::vector<bool> told;
      TextLine line;
      while (reader.read_text_line(line) == LineStatus::line_read) told.push_back(line.beyond_ascii);
      EXPECT_EQ(told, ascii == AsciiLines::told ? expected
                                                : std::vector<bool>(expected.size(), false))
          << "reads of " << limit;
    }
  }
}

TEST(TextReader, KeepsReadingAcrossManyBlocks) {
  std::string file;
  Lines lines;
  for (int k = 0; k < 20000; ++k) {
    std::string text = "line " + std::to_string(k);
    file += text + "\r\n";
    lines.push_back(text + "\n");
  }
  EXPECT_EQ(decode(file, 65536).lines, lines);
  // Reads that end within a line make read_more move the unfinished part to the front of the block
  // and shift all its pointers along.
  EXPECT_EQ(decode(file, 1000).lines, lines);
}

// Each line's place in the file, read in pieces of every size: a pair's
// carriage return and its line feed count where they stand, a line cut at
// MAX_LINE_BYTES ends where it was cut, and the text's end is its first
// 0x1A.
TEST(TextReader, TellsEachLinesPlaceInTheFile) {
  const std::string long_line(MAX_LINE_BYTES + 5, 'x');
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // and the a of "after" is one.
  const std::string file = "N\r\nq\ra\n\r\n" + long_line + "\r\nlast\x1A" "after";
  // "N\r\n" ends at 3, "q\ra\n" at 7 and the empty line's pair at 9. The long line is cut after
  // MAX_LINE_BYTES; its last 5 bytes and their pair form the next line.
  const std::vector<std::size_t> ends = {3, 7, 9, 9 + MAX_LINE_BYTES, 9 + long_line.size() + 2,
                                         9 + long_line.size() + 2 + 4};
  for (std::size_t read_limit : {std::size_t{1}, std::size_t{7}, std::size_t{65536}}) {
    SCOPED_TRACE(read_limit);
    MemoryFileSystem files;
    files.files["q"] = file;
    files.read_limit = read_limit;
    TextReader reader(files, files.open_for_reading("q"));
    EXPECT_EQ(reader.place(), 0u);
    std::vector<std::size_t> found;
    TextLine line;
    while (reader.read_text_line(line) == LineStatus::line_read) found.push_back(reader.place());
    EXPECT_EQ(found, ends);
    // The end of the text does not move the place on, even if bytes behind the 0x1A were read into
    // the block.
    EXPECT_EQ(reader.place(), file.find('\x1A'));
  }
  // Across blocks.
  std::string many;
  for (int k = 0; k < 20000; ++k) many += "line " + std::to_string(k) + "\r\n";
  MemoryFileSystem files;
  files.files["q"] = many;
  TextReader reader(files, files.open_for_reading("q"));
  TextLine line;
  std::size_t lines = 0;
  while (reader.read_text_line(line) == LineStatus::line_read) {
    ++lines;
    // The place counts the dropped carriage return, so the two bytes before it in the file are the
    // whole pair.
    ASSERT_EQ(many.substr(reader.place() - 2, 2), "\r\n");
  }
  EXPECT_EQ(lines, 20000u);
  EXPECT_EQ(reader.place(), many.size());
}

TEST(TextReader, FailedReadIsNoEndOfText) {
  // The second read fails: the first line is whole, the bytes read of the
  // second are not delivered.
  Decoded decoded = decode("N\nqu", 3, 2);
  // The first read brings "N\nq". The q is held back, since a line without its line feed is handed
  // out early only when the text ended without a failure.
  EXPECT_EQ(decoded.lines, Lines{"N\n"});
  EXPECT_EQ(decoded.last, LineStatus::read_failed);

  decoded = decode("N\nq", 100, 1);
  EXPECT_EQ(decoded.lines, Lines{});
  EXPECT_EQ(decoded.last, LineStatus::read_failed);
}

TEST(TextReader, NoReadAfterTheEndOfText) {
  MemoryFileSystem files;
  files.files["q"] = "a\x1A" "b";
  TextReader reader(files, files.open_for_reading("q"));
  TextLine line;
  ASSERT_EQ(reader.read_text_line(line), LineStatus::line_read);
  // The 0x1A was met before the line was handed out, so the calls below must answer from
  // text_ended_ without another read.
  int reads = files.reads;
  EXPECT_EQ(reader.read_text_line(line), LineStatus::end_of_text);
  EXPECT_EQ(reader.read_text_line(line), LineStatus::end_of_text);
  EXPECT_EQ(files.reads, reads);
}

}  // namespace
