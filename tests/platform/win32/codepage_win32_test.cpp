/*
 * Turns UTF-16 text into code page bytes and back through Win32CodePage, first with page 932, then
 * with the system's own. Before a check the lossless flag holds the opposite of what is expected,
 * so a call that leaves it alone fails.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/codepage_win32.h"

namespace glyph::win32 {
namespace {

constexpr unsigned int kJapanese = 932;

TEST(Win32CodePageTest, Code932RoundTrips) {
  const Win32CodePage codePage(kJapanese);
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"", ""},
      {u"C:\\Pictures", "C:\\Pictures"},
      {u"画像ﾁｪﾝｼﾞ", "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE"},
      {u"D:\\表\\", "D:\\\x95\x5C\\"},
  };
  // In page 932 表 is the bytes 95 5C, and 5C alone is a backslash; the last case shows both read
  // correctly side by side.
  for (const auto& c : cases) {
    bool lossless = false;
    EXPECT_EQ(codePage.Encode(c.text, &lossless), c.bytes);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(codePage.Decode(c.bytes), c.text);
  }
}

TEST(Win32CodePageTest, CharactersWithoutTheirOwnFormAreReportedLost) {
  const Win32CodePage codePage(kJapanese);
  const std::u16string cases[] = {
      u"a사b",              // Hangul
      u"a\U0001F5BCb",      // beyond the basic plane
  };
  for (const std::u16string& text : cases) {
    bool lossless = true;
    const std::string bytes = codePage.Encode(text, &lossless);
    EXPECT_FALSE(lossless);
    // The damage must show in the bytes too, not just in the flag.
    EXPECT_NE(codePage.Decode(bytes), text);
  }
}

TEST(Win32CodePageTest, TheSystemCodePageHoldsAsciiAndLosesWhatItCannotHold) {
  // UTF-8 can hold every character, so nothing would be lost below.
  if (GetACP() == CP_UTF8) GTEST_SKIP() << "the system code page is UTF-8";
  const Win32CodePage system;
  bool lossless = false;
  EXPECT_EQ(system.Encode(u"C:\\Pictures", &lossless), "C:\\Pictures");
  EXPECT_TRUE(lossless);
  // No ANSI code page holds a character beyond the basic plane.
  system.Encode(u"C:\\\U0001F5BC", &lossless);
  EXPECT_FALSE(lossless);
}

}  // namespace
}  // namespace glyph::win32
