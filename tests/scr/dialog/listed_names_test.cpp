// The names the picture list shows for full paths.
#include <gtest/gtest.h>

#include "scr/dialog/listed_names.h"
#include "scr/dialog/fake_host.h"

namespace glyph::dialog {
namespace {

class ListedNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.Add(u"D:\\Pics\\a.bmp");
    files_.Add(u"D:\\Pics\\Big.JPG");
    files_.Add(u"D:\\Pics\\secret.gif", kAttrHidden);
    files_.Add(u"E:\\More\\z.wmf");
  }
  // Passes no callback, so nothing can interrupt the listing. `finished` starts false, so the
  // check also proves that ListedNames sets it.
  std::vector<std::u16string> Names(const std::vector<std::u16string>& paths) {
    bool finished = false;
    std::vector<std::u16string> names = ListedNames(files_, paths, nullptr, 0, &finished);
    EXPECT_TRUE(finished);
    return names;
  }
  testing::FakeFileSystem files_;
};

TEST_F(ListedNamesTest, AgreeWithOneListingPerPath) {
  const std::vector<std::u16string> paths = {
      u"D:\\Pics\\a.bmp",      u"D:\\Pics\\big.jpg",  // the file system's spelling comes back
      u"D:\\Pics\\gone.bmp",   u"D:\\Pics\\secret.gif",  // missing, hidden: empty entries
      u"E:\\More\\z.wmf",      u"F:\\Nowhere\\q.bmp",
  };
  std::vector<std::u16string> one;
  for (const std::u16string& path : paths) one.push_back(ListedName(files_, path));
  // Missing, hidden and unreachable files keep their place as empty strings, so a name's index
  // always matches its path's index. The batch result is then held against these single look-ups.
  EXPECT_EQ(one, (std::vector<std::u16string>{u"a.bmp", u"Big.JPG", u"", u"", u"z.wmf", u""}));
  EXPECT_EQ(Names(paths), one);
}

TEST_F(ListedNamesTest, ListEachFolderOnce) {
  Names({u"D:\\Pics\\a.bmp", u"D:\\Pics\\Big.JPG", u"E:\\More\\z.wmf", u"D:\\Pics\\a.bmp"});
  // Four paths lie in two folders, and the repeated a.bmp costs no third listing. The folder is
  // listed with "*", not once per name.
  EXPECT_EQ(files_.ListedPatterns(), (std::vector<std::u16string>{u"D:\\Pics\\*", u"E:\\More\\*"}));
}

TEST_F(ListedNamesTest, StopWhenTheCallerSaysSo) {
  std::vector<std::u16string> paths;
  for (int i = 0; i < 10; ++i) {
    const std::u16string name = testing::NumberedName(i, u".bmp");
    files_.Add(u"G:\\Ten\\" + name);
    paths.push_back(std::u16string(u"G:\\Ten\\").append(name));
  }
  // The callback answers true, true, then false. `asked` staying at 3 shows that it is not called
  // again after the refusal, and `finished` starts true so that the check proves it was cleared.
  int asked = 0;
  bool finished = true;
  const std::vector<std::u16string> names =
      ListedNames(files_, paths, [&] { return ++asked < 3; }, 3, &finished);
  EXPECT_FALSE(finished);
  EXPECT_EQ(asked, 3);
  // A stopped call returns fewer names than paths, so a caller must look at `finished` before
  // pairing the two by index.
  EXPECT_LT(names.size(), paths.size());
}

}  // namespace
}  // namespace glyph::dialog
