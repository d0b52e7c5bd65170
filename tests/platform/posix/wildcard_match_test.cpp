/*
 * Checks WildcardMatches with a table of patterns and names: what the star and the question mark
 * accept, which letters match regardless of case, and how *.* treats names without a dot.
 */
#include <gtest/gtest.h>

#include "platform/posix/wildcard_match.h"

namespace glyph::posix {
namespace {

struct MatchCase {
  std::u16string wildcard;
  std::u16string name;
  bool matches;
};

TEST(WildcardMatchesTest, StarQuestionMarkAndCaseAsWindowsListsLongNames) {
  // A star may stand for nothing, while a question mark needs exactly one character, so *.bmp
  // finds .bmp but ?.gif does not find .gif. In x.jpg.jpg the star cannot stop at x, because text
  // is left over after the first .jpg; it has to take x.jpg.
  const MatchCase cases[] = {
      {u"*.bmp", u"a.bmp", true},
      {u"*.bmp", u"A.BMP", true},
      {u"*.BMP", u"a.bmp", true},
      {u"*.bmp", u".bmp", true},
      {u"*.bmp", u"a.bmp.bak", false},
      {u"*.bmp", u"a.bmpx", false},
      {u"*.bmp", u"abmp", false},
      {u"*.jpg", u"a.jpeg", false},        // no 8.3 short names here
      {u"*.jpg", u"x.jpg.jpg", true},      // the star backs up
      {u"*.*", u"noext", true},            // Windows: every name
      {u"*.*", u".", true},
      {u"*.*", u"a.b.c", true},
      {u"*", u"", true},
      {u"?.gif", u"a.gif", true},
      {u"?.gif", u"ab.gif", false},
      {u"?.gif", u".gif", false},
      {u"a?c", u"abc", true},
      {u"a.bmp", u"A.bmp", true},          // a plain name finds its file
      {u"a.bmp", u"b.bmp", false},
      {u"画像*.bmp", u"画像1.bmp", true},
      {u"*.bmp", u"ä.bmp", true},
      {u"ä.bmp", u"Ä.bmp", false},         // only ASCII letters fold
      {u"", u"a", false},
      {u"**.bmp", u"a.bmp", true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(WildcardMatches(c.wildcard, c.name), c.matches)
        << "wildcard length " << c.wildcard.size() << ", name length " << c.name.size();
  }
}

}  // namespace
}  // namespace glyph::posix
