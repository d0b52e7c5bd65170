/*
 * Checks that the catalogue sorts its paths by plain UTF-16 code units and touches no entry past
 * the given count. SortState holds the paths and the count, StateWith fills it, and the local
 * SortPicturePaths hands the counted front part to the function under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "catalog/catalog.h"

namespace glyph {
namespace {

// The paths and how many of them, from the first, are sorted.
struct SortState {
  std::vector<std::u16string> picturePaths;
  std::size_t pictureCount = 0;
};

SortState StateWith(std::vector<std::u16string> paths) {
  SortState state;
  // The size is taken before the move, which may leave `paths` empty.
  state.pictureCount = paths.size();
  state.picturePaths = std::move(paths);
  return state;
}

void SortPicturePaths(SortState& state) {
  // The glyph:: prefix is needed: this wrapper hides the catalogue's function of the same name.
  // first() requires pictureCount to be no larger than the vector.
  glyph::SortPicturePaths(std::span(state.picturePaths).first(state.pictureCount));
}

struct SortCase {
  const char* what;
  std::vector<std::u16string> input;
  std::vector<std::u16string> expected;
};

TEST(SortPicturePathsTest, AscendingCodeUnitOrderWithoutLocale) {
  const SortCase cases[] = {
      {"digits as characters, capitals before small letters",
       {u"D:\\P\\B.jpg", u"D:\\P\\a.bmp", u"D:\\P\\10.gif", u"D:\\P\\9.gif"},
       {u"D:\\P\\10.gif", u"D:\\P\\9.gif", u"D:\\P\\B.jpg", u"D:\\P\\a.bmp"}},
      {"every capital before every small letter",
       {u"b.bmp", u"Z.bmp", u"a.bmp", u"A.bmp"},
       {u"A.bmp", u"Z.bmp", u"a.bmp", u"b.bmp"}},
      {"a prefix is the smaller text",
       {u"ab.bmp.bmp", u"ab.bmp", u"ab"},
       {u"ab", u"ab.bmp", u"ab.bmp.bmp"}},
      {"code units above 0x7F after ASCII, full width after kana",
       {u"\u00E9.bmp", u"z.bmp", u"ｱ.bmp", u"ア.bmp"},
       {u"z.bmp", u"\u00E9.bmp", u"ア.bmp", u"ｱ.bmp"}},
      // U+10000 is D800 DC00 in UTF-16, below U+FFFD: code-unit order, not
      // code-point order.
      {"surrogate pairs compare by their code units",
       {u"\uFFFD.bmp", u"\U00010000.bmp"},
       {u"\U00010000.bmp", u"\uFFFD.bmp"}},
      {"equal texts both stay",
       {u"b", u"a", u"b"},
       {u"a", u"b", u"b"}},
  };
  for (const SortCase& c : cases) {
    SortState state = StateWith(c.input);
    SortPicturePaths(state);
    EXPECT_EQ(state.picturePaths, c.expected) << c.what;
  }
}

// With a count of 2, c and b change places while a and 0 stay, though both would sort before them.
TEST(SortPicturePathsTest, LeavesEntriesBeyondTheCountAlone) {
  SortState state = StateWith({u"c", u"b", u"a", u"0"});
  state.pictureCount = 2;
  SortPicturePaths(state);
  EXPECT_EQ(state.picturePaths, (std::vector<std::u16string>{u"b", u"c", u"a", u"0"}));
}

}  // namespace
}  // namespace glyph
