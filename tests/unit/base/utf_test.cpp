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
}

}  // namespace
}  // namespace glyph
