// The settings dialog on a screen smaller than itself (the rig gives these
// scenarios a 640 x 400 screen): the whole designed window, centred, partly
// off the screen.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;

TEST(DialogSmallScreen, KeepsTheDesignedClientAreaAndStandsPartlyOffTheScreen) {
  const Rect screen = ScreenRect();
  ASSERT_EQ(screen.Width(), 640);
  ASSERT_EQ(screen.Height(), 400);
  ProgramCopy program("dialog-small");
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";

  const Rect client = ClientRect(dialog.window);
  EXPECT_EQ(client.Width(), 465);
  EXPECT_EQ(client.Height(), 405);
  const Rect frame = WindowRect(dialog.window);
  EXPECT_GT(frame.Height(), screen.Height());
  EXPECT_EQ(frame.left, (screen.Width() - frame.Width()) / 2) << ToString(frame);
  EXPECT_EQ(frame.top, (screen.Height() - frame.Height()) / 2) << ToString(frame);
  EXPECT_LT(frame.top, 0);

  // The buttons stay where the design puts them in the client area.
  const Window set = FindChild(dialog.window, u"設定");
  ASSERT_TRUE(set);
  EXPECT_EQ(WindowRect(set).top - client.top, 344);

  // The background is shaded over all 405 rows: the rows on the screen
  // have the colours of the designed window.
  struct Row {
    int y;
    std::uint32_t colour;
  };
  const Row rows[] = {{101, Rgb(155, 155, 185)}, {202, Rgb(220, 220, 250)}};
  Pixels pixels;
  ASSERT_TRUE(WaitUntil([&] {
    pixels = CaptureClient(dialog.window);
    return !pixels.Empty() && pixels.height > 202 && pixels.At(5, 202) == Rgb(220, 220, 250);
  })) << "saved as " << ToUtf8(DumpForDebugging(pixels, "dialog-small"));
  for (const Row& row : rows) {
    const std::uint32_t c = pixels.At(5, row.y);
    EXPECT_EQ(c, row.colour) << "y " << row.y << ": " << RedOf(c) << ", " << GreenOf(c) << ", "
                             << BlueOf(c);
  }
  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
