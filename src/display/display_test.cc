#include "display/display.h"
#include "display/shown_text.h"
#include "text/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string repeat_replacement(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "\xEF\xBF\xBD";
  return text;
}

std::string shown(const std::string& bytes, bool keep_line_feed,
                  TerminalCharset charset = TerminalCharset::utf8) {
  return terminal_text(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       keep_line_feed, charset);
}

TEST(TerminalText, ControlsBecomeQuestionMarks) {
  const struct {
    std::string bytes;
    std::string on_terminal;
  } cases[] = {
      {"Quiz\n", "Quiz\n"},
      {"\x1B[2J\aA\tB\x7F", "?[2J?A\tB?"},
      {"\r\n", "?\n"},
      {"a\xC2\x9B" "31mb", "a?31mb"},             // CSI in its UTF-8 form
      {"\xC2\x80\xC2\x9F\xC2\xA0", "??\xC2\xA0"},  // C1 edges; NBSP stays
      {"\xC2", "\xC2"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt"},
      {std::string("\0z", 2), "?z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.bytes, true), c.on_terminal) << c.bytes;
    EXPECT_EQ(shown(c.bytes, true, TerminalCharset::other), c.on_terminal) << c.bytes;
  }
  EXPECT_EQ(shown("a\nb", false), "a?b");
}

// A byte 0x80 to 0x9F that is no part of well-formed UTF-8 is a C1 control
// to a terminal of 8-bit characters: 0x9B alone starts a control sequence
// there. It never reaches a terminal as it stands: where the locale is
// UTF-8 it is the handheld's character, elsewhere '?'.
TEST(TerminalText, LoneC1BytesAreNeverRaw) {
  const struct {
    std::string bytes;
    std::string in_utf8;
    std::string elsewhere;
  } cases[] = {
      {"a\x9B" "31mb", "a\xE2\x80\xBA" "31mb", "a?31mb"},  // U+203A
      {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8", "??"},             // the euro sign, Y diaeresis
      // The five bytes that Windows-1252 leaves undefined have no character.
      {"\x81\x8D\x8F\x90\x9D", repeat_replacement(5), "?????"},
      // Not UTF-8: an overlong form, a sequence cut short, a lone lead byte.
      {"\xC0\x9B", "\xC0\xE2\x80\xBA", "\xC0?"},
      {"\xE0\x80\x9B", "\xE0\xE2\x82\xAC\xE2\x80\xBA", "\xE0??"},  // ESC, overlong
      {"\xE6\x97", "\xE6\xE2\x80\x94", "\xE6?"},
      {"\xED\xA0\x80", "\xED\xA0\xE2\x82\xAC", "\xED\xA0?"},  // a surrogate
      {"\xE9t\xE9", "\xE9t\xE9", "\xE9t\xE9"},
      // Well-formed UTF-8 stands, whatever bytes it is made of.
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt",
       "\xE6\x97\xA5\xE6\x9C\xAC.txt"},
      {"\xF0\x9F\xA6\x89", "\xF0\x9F\xA6\x89", "\xF0\x9F\xA6\x89"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shown(c.bytes, false, TerminalCharset::utf8), c.in_utf8) << c.bytes;
    EXPECT_EQ(shown(c.bytes, false, TerminalCharset::other), c.elsewhere) << c.bytes;
  }
}

// The locale as the C library picks it: LC_ALL, else LC_CTYPE, else LANG,
// an empty one as unset; its character set after the dot, in any spelling.
TEST(LocaleCharset, AsTheCLibraryPicksTheLocale) {
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    TerminalCharset charset;
  } cases[] = {
      {nullptr, nullptr, nullptr, TerminalCharset::other},
      {nullptr, nullptr, "C.UTF-8", TerminalCharset::utf8},
      {nullptr, nullptr, "en_US.utf8", TerminalCharset::utf8},
      {nullptr, nullptr, "de_DE.UTF-8@euro", TerminalCharset::utf8},
      {"C", nullptr, "en_US.UTF-8", TerminalCharset::other},
      {"", "de_DE.utf8", "C", TerminalCharset::utf8},
      {nullptr, "en_US.ISO-8859-1", "en_US.UTF-8", TerminalCharset::other},
      {nullptr, nullptr, "en_US", TerminalCharset::other},
      {nullptr, nullptr, "POSIX", TerminalCharset::other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(charset_of_locale(c.all, c.ctype, c.lang), c.charset)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(HandheldCharacters, FollowWindows1252AndLatin1) {
  unsigned char bytes[256];
  for (int k = 0; k < 256; ++k) bytes[k] = static_cast<unsigned char>(k);
  std::u16string characters = handheld_characters(bytes, 256);
  ASSERT_EQ(characters.size(), 256u);
  for (int k = 0; k < 0x20; ++k)
    EXPECT_EQ(characters[k], k == '\t' || k == '\n' ? k : u'?') << k;
  EXPECT_EQ(characters[0x41], u'A');
  EXPECT_EQ(characters[0x7F], u'?');
  EXPECT_EQ(characters[0x80], 0x20AC);
  EXPECT_EQ(characters[0x81], 0xFFFD);
  EXPECT_EQ(characters[0x8D], 0xFFFD);
  EXPECT_EQ(characters[0x8F], 0xFFFD);
  EXPECT_EQ(characters[0x90], 0xFFFD);
  EXPECT_EQ(characters[0x9D], 0xFFFD);
  EXPECT_EQ(characters[0x99], 0x2122);
  EXPECT_EQ(characters[0x9F], 0x0178);
  for (int k = 0xA0; k < 0x100; ++k) EXPECT_EQ(characters[k], k);
}

TEST(ConsoleCharacters, ControlsOfBothRangesBecomeQuestionMarks) {
  EXPECT_EQ(console_characters(u"a\x1B\x7F\x80\x9F\xA0\t\x3A9"), u"a????\xA0\t\x3A9");
}

TEST(Utf8FromUtf16, EncodesEveryPlaneAndReplacesLoneSurrogates) {
  EXPECT_EQ(utf8_from_utf16(u"A\x3A9\x65E5"), "A\xCE\xA9\xE6\x97\xA5");
  EXPECT_EQ(utf8_from_utf16(u"\xD83E\xDD89"), "\xF0\x9F\xA6\x89");  // owl
  EXPECT_EQ(utf8_from_utf16(std::u16string(1, 0xD83E) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(utf8_from_utf16(std::u16string(1, 0xDD89)), "\xEF\xBF\xBD");
}

}  // namespace
