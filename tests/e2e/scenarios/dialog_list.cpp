// The settings dialog's picture list: filled from the settings' folder,
// rebuilt by the kind switches, and refilled by a folder browse.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;

class DialogList : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures_ = program_.Subfolder(u"pictures");
    // Two of the four pictures are GIFs, so switching that kind off must take the count from 4 to
    // 2 and leave one BMP and one JPG.
    MakePictureFolder(pictures_, {{u"a.bmp", SolidPicture(32, 24, Rgb(200, 0, 0))},
                                  {u"b.gif", SolidPicture(32, 24, Rgb(0, 200, 0))},
                                  {u"c.jpg", SolidPicture(32, 24, Rgb(0, 0, 200))},
                                  {u"d.gif", SolidPicture(32, 24, Rgb(9, 9, 9))}});
    // The settings have to be in place before the dialog starts, because the list is first filled
    // from the folder they name.
    ASSERT_TRUE(program_.WriteSettings({{kFolderKey, pictures_}}));
    dialog_ = StartDialog(program_);
    ASSERT_TRUE(dialog_.window) << "no settings dialog";
    list_ = Control(dialog_, IDC_DLG_LIST);
    count_ = Control(dialog_, IDC_DLG_PICTURE_COUNT);
    ASSERT_TRUE(list_ && count_);
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, so there may be no window to close, and a test may
    // already have closed it.
    if (dialog_.window && Exists(dialog_.window)) PostTo(dialog_.window, message::kClose);
    EXPECT_TRUE(dialog_.process.WaitForExit());
  }

  // Members are destroyed in reverse order, so the program copy, declared first, outlives the
  // dialog that was started from it.
  ProgramCopy program_{"dialog-list"};
  std::u16string pictures_;
  OpenDialog dialog_;
  Window list_;
  Window count_;
};

TEST_F(DialogList, ShowsTheFolderAndFollowsTheGifSwitch) {
  EXPECT_TRUE(WaitForList(list_, {u"a.bmp", u"b.gif", u"c.jpg", u"d.gif"}))
      << ListBoxItems(list_).size();
  EXPECT_EQ(Caption(count_), u"4");
  EXPECT_EQ(Caption(Control(dialog_, IDC_DLG_FOLDER_PATH)), pictures_);

  const Window gif = FindChild(dialog_.window, u"*.gif");
  ASSERT_TRUE(gif);
  ASSERT_TRUE(ClickControl(gif));
  // The list and the count are polled separately, since the click does not promise that both have
  // changed at the same moment.
  EXPECT_TRUE(WaitForList(list_, {u"a.bmp", u"c.jpg"}));
  EXPECT_TRUE(WaitForCaption(count_, u"2"));

  // Its check mark does the same, with another button.
  ASSERT_TRUE(ClickControl(Control(dialog_, IDC_DLG_KIND_MARK0 + 1), MouseButton::kRight));
  EXPECT_TRUE(WaitForList(list_, {u"a.bmp", u"b.gif", u"c.jpg", u"d.gif"}));
  EXPECT_TRUE(WaitForCaption(count_, u"4"));
}

TEST_F(DialogList, ABrowseListsTheChosenFolderWithItsCount) {
  const std::u16string other = program_.Subfolder(u"other");
  MakePictureFolder(other, {{u"x.jpg", SolidPicture(16, 16, Rgb(1, 2, 3))},
                            {u"y.bmp", SolidPicture(16, 16, Rgb(4, 5, 6))},
                            {u"z.gif", SolidPicture(16, 16, Rgb(7, 8, 9))}});
  ASSERT_TRUE(WriteWmf(other + u"\\w.wmf", 40, 30, Rgb(10, 20, 30)));
  // The first fill must be over before the path is changed, so that it cannot mix with the result
  // of the browse.
  ASSERT_TRUE(WaitForCaption(count_, u"4"));

  // The browser opens at the folder the dialog shows: point it elsewhere.
  const Window folder = Control(dialog_, IDC_DLG_FOLDER_PATH);
  ASSERT_TRUE(SetCaption(folder, other));
  ASSERT_TRUE(PressButton(FindChild(dialog_.window, u"ﾌｫﾙﾀﾞ指定...")));
  const Window browser = WaitForFolderBrowser(dialog_.process);
  ASSERT_TRUE(browser) << "no folder browser";
  ASSERT_TRUE(PostTo(browser, message::kCommand, 1));  // OK

  // The names prove that the browse took effect. The count cannot do so alone, because both
  // folders hold four pictures and it reads "4" before and after.
  EXPECT_TRUE(WaitForList(list_, {u"w.wmf", u"x.jpg", u"y.bmp", u"z.gif"}))
      << ListBoxItems(list_).size() << " entries; folder " << ToUtf8(Caption(folder));
  EXPECT_TRUE(WaitForCaption(count_, u"4"));
  EXPECT_TRUE(WaitForWindowGone(browser));
}

TEST_F(DialogList, ACancelledBrowseLeavesTheListAsItWas) {
  ASSERT_TRUE(WaitForCaption(count_, u"4"));
  ASSERT_TRUE(PressButton(FindChild(dialog_.window, u"ﾌｫﾙﾀﾞ指定...")));
  const Window browser = WaitForFolderBrowser(dialog_.process);
  ASSERT_TRUE(browser) << "no folder browser";
  ASSERT_TRUE(PostTo(browser, message::kCommand, 2));  // Cancel
  ASSERT_TRUE(WaitForWindowGone(browser));
  // The dialog answers again once the browse has returned.
  ASSERT_TRUE(SendTo(dialog_.window, 0 /* WM_NULL */));
  // Read once and not polled: the list already had these entries before the browse, so a poll
  // could succeed before a late change arrived.
  EXPECT_EQ(ListBoxItems(list_), (std::vector<std::u16string>{u"a.bmp", u"b.gif", u"c.jpg", u"d.gif"}));
  EXPECT_EQ(Caption(count_), u"4");
  EXPECT_EQ(Caption(Control(dialog_, IDC_DLG_FOLDER_PATH)), pictures_);
}

TEST_F(DialogList, ClearEmptiesListFolderAndCount) {
  // Without this wait the checks for emptiness could pass on a dialog that had not been filled
  // yet.
  ASSERT_TRUE(WaitForCaption(count_, u"4"));
  ASSERT_TRUE(PressButton(FindChild(dialog_.window, u"ｸﾘｱ")));
  EXPECT_TRUE(WaitForList(list_, {}));
  // After a clear the count is blank, not "0".
  EXPECT_TRUE(WaitForCaption(count_, u""));
  EXPECT_TRUE(WaitForCaption(Control(dialog_, IDC_DLG_FOLDER_PATH), u""));
}

}  // namespace
}  // namespace glyph::e2e
