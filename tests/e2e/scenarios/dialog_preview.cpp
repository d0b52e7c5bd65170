// The settings dialog's preview of the chosen picture.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;

// Runs the settings dialog on a folder named in the settings file beforehand, clicks its two list
// entries in turn and waits for the size caption and the thumbnail to follow. The dialog lives in
// another process and a posted click returns before it is handled, so what it shows is polled. One
// picture is wide and one tall, which covers both directions of the scaling.
TEST(DialogPreview, ChoosingAnEntryShowsItsSizeAndAThumbnail) {
  ProgramCopy program("dialog-preview");
  const std::u16string folder = program.Subfolder(u"pictures");
  MakePictureFolder(folder, {{u"wide.bmp", SolidPicture(640, 480, Rgb(230, 40, 20))},
                             {u"tall.bmp", SolidPicture(300, 400, Rgb(20, 40, 230))}});
  ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}}));
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";
  const Window list = Control(dialog, IDC_DLG_LIST);
  const Window size = Control(dialog, IDC_DLG_PREVIEW_SIZE);
  const Window thumbnail = Control(dialog, IDC_DLG_THUMBNAIL);
  ASSERT_TRUE(list && size && thumbnail);
  ASSERT_TRUE(WaitForList(list, {u"tall.bmp", u"wide.bmp"}));
  EXPECT_EQ(Caption(size), u"");

  // The second entry, wide.bmp: a click on its line.
  const int line = static_cast<int>(SendTo(list, 0x01A1 /* LB_GETITEMHEIGHT */).value_or(13));
  ASSERT_TRUE(PostClick(list, 20, line + line / 2));
  EXPECT_TRUE(WaitForCaption(size, u"640 * 480")) << ToUtf8(Caption(size));
  EXPECT_TRUE(WaitUntil([&] {
    const Rect r = WindowRect(thumbnail);
    // The longer side becomes 100: 640 * 480 gives 100 wide and 480 * 100 / 640 = 75 high.
    return IsVisible(thumbnail) && r.Width() == 100 && r.Height() == 75;
  })) << ToString(WindowRect(thumbnail));
  // Inside its raised edge the thumbnail shows the picture.
  Pixels shown;
  EXPECT_TRUE(WaitUntil([&] {
    shown = CaptureWindow(thumbnail);
    return !shown.Empty() && shown.At(50, 37) == Rgb(230, 40, 20);
  })) << "saved as " << ToUtf8(DumpForDebugging(shown, "dialog-thumbnail"));
  EXPECT_NE(shown.At(0, 0), Rgb(230, 40, 20));

  ASSERT_TRUE(PostClick(list, 20, line / 2));
  EXPECT_TRUE(WaitForCaption(size, u"300 * 400"));
  EXPECT_TRUE(WaitUntil([&] {
    const Rect r = WindowRect(thumbnail);
    return r.Width() == 75 && r.Height() == 100;
  })) << ToString(WindowRect(thumbnail));

  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
