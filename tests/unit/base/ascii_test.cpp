#include "base/ascii.h"

#include <gtest/gtest.h>

namespace glyph {
namespace {

// Only A to Z and a to z change; the characters beside them in the code
// table ('@', '[', '`', '{'), digits, and bytes and code units past ASCII
// (a lead byte of code page 932, a full-width letter) stay as they are.
TEST(AsciiTest, ChangesOnlyTheAsciiLetters) {
  EXPECT_EQ(AsciiLowered<char>("AZaz@[`{09.JPG"), "azaz@[`{09.jpg");
  EXPECT_EQ(AsciiLowered<char>("\x82\x60\xC0"), "\x82\x60\xC0");
  EXPECT_EQ(AsciiLowered<char16_t>(u"BMP\uFF21\u00C0"), u"bmp\uFF21\u00C0");
  EXPECT_EQ(AsciiUpper(u'c'), u'C');
  EXPECT_EQ(AsciiUpper(u'{'), u'{');
  EXPECT_EQ(AsciiUpper(u'\uFF41'), u'\uFF41');
}

TEST(AsciiTest, ComparesIgnoringAsciiCaseOnly) {
  struct Case {
    std::string_view a, b;
    bool same;
  };
  const Case cases[] = {{"DejaVu Sans Mono", "dejavu sans mono", true},
                        {"Mono", "Monospace", false},
                        {"[", "{", false},  // 0x5B and 0x7B differ by the case bit, yet are no letters
                        {"\xC0", "\xE0", false},
                        {"", "", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiEqualIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace glyph
