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

}  // namespace
}  // namespace glyph
