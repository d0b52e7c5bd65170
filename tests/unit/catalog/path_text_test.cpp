#include <gtest/gtest.h>

#include "catalog/catalog.h"

namespace glyph {
namespace {

struct TextCase {
  std::u16string input;
  std::u16string expected;
};

TEST(WithTrailingBackslashTest, StripsBlanksAndEndsInOneSeparator) {
  const TextCase cases[] = {
      {u"C:\\Pics", u"C:\\Pics\\"},
      {u"C:\\Pics\\", u"C:\\Pics\\"},       // kept, not doubled
      {u"C:\\Pics   ", u"C:\\Pics\\"},      // trailing blanks removed
      {u"C:\\Pics\\  ", u"C:\\Pics\\"},     // blanks after the separator
      {u"  C:\\Pics", u"  C:\\Pics\\"},     // leading blanks stay
      {u"C:\\Pics\t", u"C:\\Pics\t\\"},     // only spaces count as blanks
      {u"C:\\Pics\\\\", u"C:\\Pics\\\\"},   // a doubled separator is left alone
      {u"C:\\", u"C:\\"},
      {u"C:", u"C:\\"},
      {u"", u"\\"},
      {u"   ", u"\\"},
      {u"C:\\画像", u"C:\\画像\\"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(WithTrailingBackslash(c.input), c.expected);
  }
}

TEST(ParentPathTest, CutsAtTheLastColonOrSeparator) {
  const TextCase cases[] = {
      {u"C:\\Pics\\*.bmp", u"C:\\Pics"},
      {u"C:\\*.bmp", u"C:"},
      {u"C:\\\\*.bmp", u"C:\\"},            // only one of two separators removed
      {u"C:*.bmp", u"C:"},
      {u"*.bmp", u""},
      {u"C:\\Pics\\\\*.bmp", u"C:\\Pics\\"},
      {u"\\*.bmp", u""},                     // root of the current drive
      {u"C:\\a:b\\c", u"C:\\a:b"},           // the last of either kind wins
      {u"C:\\Pics\\sub:x", u"C:\\Pics\\sub:"},
      {u"", u""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(ParentPath(c.input), c.expected) << "for input of length " << c.input.size();
  }
}

TEST(KindPatternTest, AppendsASeparatorAndTheWildcardToTheFolderUnchanged) {
  EXPECT_EQ(KindPattern(u"C:\\Pics", kPictureKinds[0]), u"C:\\Pics\\*.bmp");
  EXPECT_EQ(KindPattern(u"C:\\Pics\\", kPictureKinds[1]), u"C:\\Pics\\\\*.gif");
  EXPECT_EQ(KindPattern(u"C:\\", kPictureKinds[2]), u"C:\\\\*.jpg");
  EXPECT_EQ(KindPattern(u"D:\\Pics  ", kPictureKinds[3]), u"D:\\Pics  \\*.wmf");
  EXPECT_EQ(KindPattern(u"", kPictureKinds[0]), u"\\*.bmp");
}

}  // namespace
}  // namespace glyph
