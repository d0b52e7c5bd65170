#include "art/art_charset.h"

#include <gtest/gtest.h>

#include <set>

namespace glyph {
namespace {

TEST(ArtCharset, CodePage437GraphicForms) {
  const struct {
    int code;
    char16_t character;
  } cases[] = {
      {0x01, u'☺'}, {0x1F, u'▼'}, {0x20, u' '},  {0x41, u'A'},  {0x7E, u'~'},
      {0x7F, u'⌂'}, {0x80, u'Ç'}, {0xB0, u'░'}, {0xB1, u'▒'}, {0xB2, u'▓'},
      {0xC5, u'┼'}, {0xDB, u'█'}, {0xDF, u'▀'}, {0xE1, u'ß'}, {0xFE, u'■'},
      {0xFF, u'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArtCharacter(static_cast<std::uint8_t>(c.code)), c.character) << c.code;
  }
}

TEST(ArtCharset, EveryMeasuredCodeIsItsOwnCharacter) {
  // A slip in the table (a repeated or missing entry) would make two codes
  // print the same character, or a code print a line break.
  std::set<char16_t> seen;
  for (int code = 31; code <= 255; ++code) {
    const char16_t c = ArtCharacter(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(c).second) << "code " << code << " repeats a character";
    EXPECT_NE(c, u'\r');
    EXPECT_NE(c, u'\n');
  }
}

TEST(ArtCharset, ArtTextKeepsLineBreaksAndMapsTheRest) {
  const std::string art = "A\xDB\r\n\xB0 ";
  EXPECT_EQ(ArtTextToUtf16(art), u"A█\r\n░ ");
  EXPECT_EQ(ArtTextToUtf16(""), u"");
}

}  // namespace
}  // namespace glyph
