// The dialog's preview of a photo stored turned or mirrored: upright, with
// its upright size in the size text.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"
#include "scenarios/orientation_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;
using namespace orientation_kit;

class DialogUprightPreview : public ::testing::TestWithParam<Orientation> {};

TEST_P(DialogUprightPreview, ShowsThePhotoUprightWithItsUprightSize) {
  const Orientation orientation = GetParam();
  ProgramCopy program("upright-preview");
  const std::u16string folder = program.Subfolder(u"photos");
  // Photo and settings are both in place before the program starts, and this is the folder's only
  // picture.
  CopyOrientationPhoto(orientation, folder);
  ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}}));
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";
  const Window list = Control(dialog, IDC_DLG_LIST);
  const Window size = Control(dialog, IDC_DLG_PREVIEW_SIZE);
  const Window thumbnail = Control(dialog, IDC_DLG_THUMBNAIL);
  ASSERT_TRUE(list && size && thumbnail);
  // The click below needs the row to exist, so wait until the photo is listed.
  ASSERT_TRUE(WaitUntil([&] { return ListBoxItems(list).size() == 1; }));

  // Half a row down lands in the first row; with the fallback height of 13 that is y = 6.
  const int line = static_cast<int>(SendTo(list, 0x01A1 /* LB_GETITEMHEIGHT */).value_or(13));
  ASSERT_TRUE(PostClick(list, 20, line / 2));
  EXPECT_TRUE(WaitForCaption(size, orientation.onItsSide ? u"40 * 80" : u"80 * 40"))
      << ToUtf8(Caption(size));
  // The 2:1 photo has sides of 100 and 50 here, which add up to 150: width 50 means height 100.
  const int width = orientation.onItsSide ? 50 : 100;
  EXPECT_TRUE(WaitUntil([&] {
    const Rect r = WindowRect(thumbnail);
    return IsVisible(thumbnail) && r.Width() == width && r.Height() == 150 - width;
  })) << ToString(WindowRect(thumbnail));
  // Declared outside the wait so that a failure can dump the last capture. At 100 x 50 the block
  // scales to 25 x 25, and the top-left sample point is (10, 5).
  Pixels shown;
  EXPECT_TRUE(WaitUntil([&] {
    shown = CaptureWindow(thumbnail);
    return ShowsBlockIn(shown, orientation.block);
  })) << "saved as "
      << ToUtf8(DumpForDebugging(shown, "upright-preview-" + std::to_string(orientation.tag)));

  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

// Test names end in the tag, such as Orientation6.
INSTANTIATE_TEST_SUITE_P(Orientations, DialogUprightPreview, ::testing::ValuesIn(kOrientations),
                         OrientationName);

}  // namespace
}  // namespace glyph::e2e
