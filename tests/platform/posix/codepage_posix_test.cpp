/*
 * Checks both directions of IconvCodePage: text that survives the round trip, characters the code
 * page cannot hold, and bytes that stand for no character. Encode also reports through its flag
 * whether anything was lost.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/codepage_posix.h"

namespace glyph::posix {
namespace {

TEST(IconvCodePageTest, Code932RoundTrips) {
  const IconvCodePage codePage;
  // The second byte of 表 is 0x5C, the value of a backslash, so that case shows it is kept as part
  // of the character.
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"", ""},
      {u"C:\\Pictures", "C:\\Pictures"},
      {u"画像ﾁｪﾝｼﾞ", "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE"},
      {u"D:\\表\\", "D:\\\x95\x5C\\"},
      {u"～", "\x81\x60"},
  };
  for (const auto& c : cases) {
    // The flag starts with the opposite of the expected value, so the check passes only if Encode
    // sets it.
    bool lossless = false;
    EXPECT_EQ(codePage.Encode(c.text, &lossless), c.bytes);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(codePage.Decode(c.bytes), c.text);
  }
}

TEST(IconvCodePageTest, CharactersWithoutTheirOwnFormBecomeQuestionMarks) {
  const IconvCodePage codePage;
  const struct {
    const char* what;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {"Hangul", u"a사b", "a?b"},
      {"beyond the basic plane", u"a\U0001F5BCb", "a?b"},
      {"unpaired surrogate", std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
      // U+00AC would come back as U+FFE2, which owns the same bytes.
      {"look-alike only", u"\u00AC", "?"},
  };
  for (const auto& c : cases) {
    bool lossless = true;
    EXPECT_EQ(codePage.Encode(c.text, &lossless), c.bytes) << c.what;
    EXPECT_FALSE(lossless) << c.what;
  }
}

TEST(IconvCodePageTest, BytesWithoutACharacterBecomeReplacements) {
  const IconvCodePage codePage;
  EXPECT_EQ(codePage.Decode("a\x89"), u"a\uFFFD");          // lead byte at the end
  EXPECT_EQ(codePage.Decode("\x80z\xA0"), u"\uFFFDz\uFFFD");  // unassigned single bytes
}

}  // namespace
}  // namespace glyph::posix
