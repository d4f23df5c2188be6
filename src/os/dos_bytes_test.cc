// The DOS program's own byte functions, against the host's C library on
// the same bytes: every length from 0 past a few words, every alignment,
// and overlaps both ways for move_bytes.

#include "os/dos_bytes.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The factor 37 is odd, so values repeat only after 256 bytes: in the short strings used here all
// bytes differ, and one taken from the wrong place shows.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>(k * 37 + 11);
  return bytes;
}

TEST(DosBytes, CopyFillAndMoveAsTheCLibraryDoes) {
  for (std::size_t size = 0; size < 40; ++size) {
    for (std::size_t from = 0; from < 5; ++from) {
      for (std::size_t to = 0; to < 5; ++to) {
        SCOPED_TRACE(std::to_string(size) + " from " + std::to_string(from) + " to " +
                     std::to_string(to));
        std::string source = pattern(size + 8);
        // The eight spare bytes leave room for offsets up to 4 and for bytes past the range, so
        // comparing whole strings also catches a write outside it.
        std::string ours(size + 8, 'o');
        std::string theirs = ours;
        EXPECT_EQ(dos::copy_bytes(&ours[to], &source[from], size), &ours[to]);
        std::memcpy(&theirs[to], &source[from], size);
        EXPECT_EQ(ours, theirs);

        // Source and target now share one string: with to above from, a front-to-back copy would
        // spoil an overlapping source.
        ours = theirs = pattern(size + 8);
        EXPECT_EQ(dos::move_bytes(&ours[to], &ours[from], size), &ours[to]);
        std::memmove(&theirs[to], &theirs[from], size);
        EXPECT_EQ(ours, theirs);

        ours = theirs = pattern(size + 8);
        // The value does not fit in a byte; both sides must store 0xA5.
        EXPECT_EQ(dos::fill_bytes(&ours[to], 0x1A5, size), &ours[to]);
        std::memset(&theirs[to], 0x1A5, size);
        EXPECT_EQ(ours, theirs);
      }
    }
  }
}

TEST(DosBytes, FindCompareAndLengthAsTheCLibraryDoes) {
  // The explicit length keeps the zero bytes inside. The two halves differ only in 0xFF against
  // 0xFE, so comparing them at distance 6 fails if bytes are taken as signed.
  const std::string bytes = std::string("ab\0c\xFF\nab\0c\xFE\n", 12);
  for (std::size_t size = 0; size <= bytes.size(); ++size) {
    for (int value : {int{'a'}, int{'c'}, 0, 0xFF, int{'\n'}, int{'z'}, 0x100 + 'b'}) {
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(value));
      EXPECT_EQ(dos::find_byte(bytes.data(), value, size), std::memchr(bytes.data(), value, size));
    }
    for (std::size_t other = 0; other + size <= bytes.size(); ++other) {
      int ours = dos::compare_bytes(bytes.data(), bytes.data() + other, size);
      int theirs = std::memcmp(bytes.data(), bytes.data() + other, size);
      // memcmp promises only the sign of its result, so the signs are compared, not the values.
      EXPECT_EQ(ours < 0, theirs < 0);
      EXPECT_EQ(ours > 0, theirs > 0);
    }
  }
  for (const char* text : {"", "a", "quiz.txt", "\xFF\x01"})
    EXPECT_EQ(dos::text_length(text), std::strlen(text)) << text;
}

}  // namespace
