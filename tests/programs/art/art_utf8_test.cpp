/*
 * Checks ArtToUtf8 against a table of code page 437 inputs, whose rows are parted by CR LF
 * whichever line ending the output asks for.
 */
#include "art/command/art_utf8.h"

#include <gtest/gtest.h>

namespace glyph::art {
namespace {

TEST(ArtUtf8Test, CodesBecomeCodePage437CharactersAndEveryRowEnds) {
  struct Case {
    const char* name;
    std::string art;
    bool crlf;
    std::string text;
  };
  // Two separators part three empty rows, hence three line ends; empty art has no row and gets
  // none.
  const Case cases[] = {
      {"empty art", "", false, ""},
      {"one row", "ab", false, "ab\n"},
      {"rows in LF", "ab\r\ncd", false, "ab\ncd\n"},
      {"rows in CR LF", "ab\r\ncd", true, "ab\r\ncd\r\n"},
      {"shades and blocks", "\xB0\xB1\xB2\xDB", false, "░▒▓█\n"},
      {"low symbol and house", "\x1F\x7F", false, "▼⌂\n"},
      {"accented and Greek", "\x82\xE0\xFF", false, "éα\u00A0\n"},
      {"empty rows kept", "\r\n\r\n", false, "\n\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ArtToUtf8(c.art, c.crlf), c.text) << c.name;
}

}  // namespace
}  // namespace glyph::art
