// The settings dialog's window: its frame, its controls and its background.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;

// Each test starts the settings dialog from a program copy with no settings written, measures it
// from outside and posts a close, after which the process has to exit. The first looks at the
// frame, the second at the controls, the third at the colours beside the panel. Sizes are exact
// pixel counts, so a change to the dialog's layout has to be carried into these numbers.
TEST(DialogWindow, OpensCentredWithTheDesignedClientArea) {
  ProgramCopy program("dialog-frame");
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";

  const Rect client = ClientRect(dialog.window);
  EXPECT_EQ(client.Width(), 465);
  EXPECT_EQ(client.Height(), 405);
  const Rect frame = WindowRect(dialog.window);
  const Rect screen = ScreenRect();
  // Whole-number division: a frame 471 wide on a screen 1024 wide belongs at 553 / 2 = 276.
  EXPECT_EQ(frame.left, (screen.Width() - frame.Width()) / 2) << ToString(frame);
  EXPECT_EQ(frame.top, (screen.Height() - frame.Height()) / 2) << ToString(frame);

  const std::uint32_t windowStyle = Style(dialog.window);
  // In Win32 the caption style is two bits, border and dialog frame, so the whole mask is
  // compared; a plain truth test would pass on a border alone.
  EXPECT_EQ(windowStyle & style::kCaption, style::kCaption);
  EXPECT_TRUE(windowStyle & style::kSysMenu);
  EXPECT_FALSE(windowStyle & style::kThickFrame);
  EXPECT_FALSE(windowStyle & style::kMinimizeBox);
  EXPECT_FALSE(windowStyle & style::kMaximizeBox);
  EXPECT_FALSE(ExStyle(dialog.window) & style::kExAppWindow);

  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

struct Placed {
  std::u16string caption;
  int x, y, width, height;  // in the dialog's client area
};

TEST(DialogWindow, HoldsTheControlsWithTheirCaptionsAtTheirPlaces) {
  ProgramCopy program("dialog-controls");
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";

  // The inner panel lies at (20, 20) with a 2-pixel sunken border, so its
  // controls start at (22, 22) of the client area.
  const Placed placed[] = {
      {u"設定", 240, 344, 101, 21},         {u"ｷｬﾝｾﾙ", 344, 344, 97, 21},
      {u"ﾌｫﾙﾀﾞ指定...", 22 + 12, 22 + 40, 97, 21}, {u"ｸﾘｱ", 22 + 192, 22 + 256, 97, 21},
      {u"ﾌｧｲﾙ名", 22 + 12, 22 + 12, 95, 17}, {u"ﾌﾟﾚﾋﾞｭｰ", 22 + 192, 22 + 12, 95, 17},
      {u"画像の種類", 22 + 192, 22 + 164, 95, 17}, {u"画像ﾁｪﾝｼﾞ", 22 + 312, 22 + 12, 97, 17},
      {u"ﾌｪｰﾄﾞｲﾝｱｳﾄ", 22 + 312, 22 + 88, 97, 17}, {u"枚", 22 + 148, 22 + 48, 17, 13},
  };
  const Rect client = ClientRect(dialog.window);
  for (const Placed& p : placed) {
    const Window control = FindChild(dialog.window, p.caption);
    ASSERT_TRUE(control) << ToUtf8(p.caption);
    const Rect r = WindowRect(control);
    // Both rectangles are in screen coordinates, so the difference is the place inside the client
    // area wherever the dialog stands.
    EXPECT_EQ(r.left - client.left, p.x) << ToUtf8(p.caption);
    EXPECT_EQ(r.top - client.top, p.y) << ToUtf8(p.caption);
    EXPECT_EQ(r.Width(), p.width) << ToUtf8(p.caption);
    EXPECT_EQ(r.Height(), p.height) << ToUtf8(p.caption);
  }
  // The captions that size themselves to their text, and the switches.
  for (std::u16string_view caption : {u"*.bmp", u"*.gif", u"*.jpg", u"*.wmf", u"ｼｰｹﾝｼｬﾙ", u"ﾗﾝﾀﾞﾑ",
                                      u"回数", u"速さ", u"遅", u"速", u"3"}) {
    // No sizes here, since a width that follows the text depends on the font.
    const Window control = FindChild(dialog.window, caption);
    EXPECT_TRUE(control && IsVisible(control)) << ToUtf8(caption);
  }
  const Window list = Control(dialog, IDC_DLG_LIST);
  ASSERT_TRUE(list);
  EXPECT_EQ(WindowRect(list).Width(), 169);
  EXPECT_EQ(WindowRect(list).Height(), 212);
  EXPECT_EQ(ScrollPosition(Control(dialog, IDC_DLG_COUNT_BAR)), 9 - 3);  // 9 at the top, 3 here
  const Window address = Control(dialog, IDC_DLG_ADDRESS);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(Caption(address).rfind(u"https://", 0), 0u) << ToUtf8(Caption(address));

  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

TEST(DialogWindow, TheMarginsShowTheShadedBackground) {
  ProgramCopy program("dialog-gradient");
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";
  struct Row {
    int y;
    std::uint32_t colour;
  };
  const Row rows[] = {{0, Rgb(0, 0, 30)}, {101, Rgb(155, 155, 185)}, {202, Rgb(220, 220, 250)}};
  // The left and right margins beside the inner panel (x < 20, x >= 441).
  Pixels pixels;
  // The window can be found before it is painted. One known pixel is waited for, and the loops
  // below read that same capture.
  ASSERT_TRUE(WaitUntil([&] {
    pixels = CaptureClient(dialog.window);
    return !pixels.Empty() && pixels.At(5, 202) == Rgb(220, 220, 250);
  })) << "saved as " << ToUtf8(DumpForDebugging(pixels, "dialog-gradient"));
  for (const Row& row : rows) {
    // Column 19 is the last before the panel and 464 the last of the 465 client columns; a row has
    // to show one colour on both sides.
    for (int x : {0, 5, 19, 445, 464}) {
      const std::uint32_t c = pixels.At(x, row.y);
      EXPECT_EQ(c, row.colour) << "x " << x << " y " << row.y << ": " << RedOf(c) << ", "
                               << GreenOf(c) << ", " << BlueOf(c);
    }
  }
  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
