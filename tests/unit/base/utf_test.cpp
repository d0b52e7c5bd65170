/*
 * Fixes the results of two kinds of UTF-8 and UTF-16 conversion at the places where text is
 * malformed. The plain pair loses information, putting U+FFFD where the input is faulty, while the
 * file name pair keeps each faulty byte as a lone low surrogate so that a name can be turned back
 * into its exact bytes. Utf16CharacterAt is checked for the code point and the length it reads at
 * a given position.
 */
#include "base/utf.h"

#include <gtest/gtest.h>

namespace glyph {
namespace {

TEST(Utf, RoundTripsJapaneseAndAstralText) {
  const std::u16string text = u"C:\\画像のﾌｫﾙﾀﾞ\\\U0001F600.jpg";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

TEST(Utf, MalformedInputBecomesReplacementCharacter) {
  struct Case { std::string in; std::u16string out; };
  // The number of replacements matters as well as their place: the two bytes of C0 AF give two,
  // but the three bytes of ED A0 80 give one.
  const Case cases[] = {
      {"\xC3", u"\uFFFD"},              // cut short
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong form of '/'
      {"\xED\xA0\x80", u"\uFFFD"},      // a UTF-16 surrogate
      {"a\xFF" "b", u"a\uFFFDb"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(Utf, LoneSurrogateBecomesReplacementCharacter) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  struct Case {
    const char* what;
    std::u16string in;
    std::string out;
  };
  // A lone half uses up only its own unit: in D83D D83D DE00 the first becomes U+FFFD and the
  // second still pairs into U+1F600.
  const Case cases[] = {
      {"a high half before a letter",
       {char16_t(0xD83D), u'a'},
       "\xEF\xBF\xBD"
       "a"},
      {"a low half alone", {u'a', char16_t(0xDE00)}, "a\xEF\xBF\xBD"},
      {"the halves the wrong way round",
       {char16_t(0xDE00), char16_t(0xD83D)},
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a pair after a lone high half",
       {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.in), c.out) << c.what;
}

TEST(Utf, ASurrogatePairIsOneCharacterAndAnUnpairedHalfIsItself) {
  struct Case {
    std::u16string text;
    std::size_t at;
    char32_t codePoint;
    std::size_t length;
  };
  const Case cases[] = {
      {u"\U0001F600", 0, 0x1F600, 2},
      {u"\U0001F600", 1, 0xDE00, 1},       // the low half, read on its own
      {{char16_t(0xD83D)}, 0, 0xD83D, 1},  // cut short at the end
      {{char16_t(0xD83D), u'a'}, 0, 0xD83D, 1},
      {u"\u00E9", 0, 0xE9, 1},
      {u"\U0010FFFF", 0, 0x10FFFF, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c.codePoint));
    const Utf16Character got = Utf16CharacterAt(c.text, c.at);
    EXPECT_EQ(static_cast<unsigned>(got.codePoint), static_cast<unsigned>(c.codePoint));
    EXPECT_EQ(got.length, c.length);
  }
}

// File names of bytes that are not UTF-8, as old cameras and Windows zips
// leave them.
TEST(FileNameUtf16, AnyBytesComeBackAsTheyWereAndOnlyTheFaultyOnesAreEscaped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string text;
  };
  // A byte that is not part of valid UTF-8 becomes 0xDC00 plus its value, so E9 gives DCE9, and
  // the way back must undo exactly that.
  const Case cases[] = {
      {"Latin-1", "caf\xE9.jpg", {u'c', u'a', u'f', char16_t(0xDCE9), u'.', u'j', u'p', u'g'}},
      // 画像 in Shift_JIS: its last three bytes happen to be UTF-8 of U+645C.
      {"Shift_JIS", "\x89\xE6\x91\x9C", {char16_t(0xDC89), char16_t(0x645C)}},
      {"cut short before a letter",
       "\xC3"
       "a",
       {char16_t(0xDCC3), u'a'}},
      {"overlong form of '/'", "\xC0\xAF", {char16_t(0xDCC0), char16_t(0xDCAF)}},
      {"UTF-8 of a surrogate",
       "\xED\xA0\x80",
       {char16_t(0xDCED), char16_t(0xDCA0), char16_t(0xDC80)}},
      {"valid UTF-8 beside", "\xE9\xE5\x86\x99", {char16_t(0xDCE9), u'写'}},
      {"astral", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"control characters are bytes like others", "a\nb\x1B", u"a\nb\x1B"},
      {"the replacement character itself", "\xEF\xBF\xBD", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameToUtf16(c.bytes), c.text) << c.what;
    EXPECT_EQ(Utf16ToFileName(c.text), c.bytes) << c.what;
  }
  // Every byte alone, and every pair of bytes.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string bytes = {static_cast<char>(a), static_cast<char>(b)};
      // An ASSERT stops at the first bad pair, where an EXPECT could report up to 65536 of them.
      ASSERT_EQ(Utf16ToFileName(FileNameToUtf16(bytes)), bytes) << a << " " << b;
    }
  }
}

TEST(FileNameUtf16, ValidTextIsAsUtf8AndOtherLoneSurrogatesGetTheirThreeByteForm) {
  const std::string text = "C:/画像/\xF0\x9F\x98\x80.jpg";
  EXPECT_EQ(FileNameToUtf16(text), Utf8ToUtf16(text));
  EXPECT_EQ(Utf16ToFileName(Utf8ToUtf16(text)), text);
  EXPECT_EQ(Utf16ToFileName(std::u16string{char16_t(0xD800)}), "\xED\xA0\x80");
  // DC7F lies just below DC80, the lowest escape a faulty byte can give, so it is encoded as a
  // surrogate instead of becoming the byte 7F.
  EXPECT_EQ(Utf16ToFileName(std::u16string{char16_t(0xDC7F)}), "\xED\xB1\xBF");
}

}  // namespace
}  // namespace glyph
