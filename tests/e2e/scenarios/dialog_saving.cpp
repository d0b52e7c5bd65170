// What the settings dialog writes: everything on "設定", nothing otherwise.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;

// A real click at a point of a control, in its own coordinates.
void ClickAt(Window control, int x, int y) {
  const Rect r = WindowRect(control);
  ClickMouse(MouseButton::kLeft, r.left + x, r.top + y);
}

TEST(DialogSaving, SetWritesTheEightKeysInOrderAndCancelWritesNothing) {
  ProgramCopy program("dialog-save");
  {
    OpenDialog dialog = StartDialog(program);
    ASSERT_TRUE(dialog.window) << "no settings dialog";
    ASSERT_TRUE(FocusWindow(dialog.window));
    const Window countBar = Control(dialog, IDC_DLG_COUNT_BAR);
    const Window speedBar = Control(dialog, IDC_DLG_SPEED_BAR);
    ASSERT_TRUE(countBar && speedBar);

    ASSERT_TRUE(ClickControl(FindChild(dialog.window, u"ﾗﾝﾀﾞﾑ")));
    // The count bar's lower arrow: 3 becomes 2, shown beside the bar.
    const Rect count = WindowRect(countBar);
    ClickAt(countBar, count.Width() / 2, count.Height() - 4);
    EXPECT_TRUE(WaitForCaption(Control(dialog, IDC_DLG_COUNT_TEXT), u"2"));
    // The speed bar stands at 1, its right end: a click in the track left
    // of the thumb gives 101.
    const Rect speed = WindowRect(speedBar);
    ClickAt(speedBar, 24, speed.Height() / 2);
    EXPECT_TRUE(WaitUntil([&] { return ScrollPosition(speedBar) == std::optional<int>(1000 - 101); }))
        << ScrollPosition(speedBar).value_or(-1);

    ASSERT_TRUE(PressButton(FindChild(dialog.window, u"設定")));
    ASSERT_TRUE(dialog.process.WaitForExit());
  }
  const std::string expected = IniBytes({
      {u"画像ﾁｪﾝｼﾞ", u" 1"},
      {u"ﾌｪｰﾄﾞｲﾝｱｳﾄ回数", u" 2"},
      {u"ﾌｪｰﾄﾞｲﾝｱｳﾄ速さ", u" 101"},
      {u"画像のﾌｫﾙﾀﾞ", u""},
      {u"画像種類_0", u" 1"},
      {u"画像種類_1", u" 1"},
      {u"画像種類_2", u" 1"},
      {u"画像種類_3", u" 1"},
  });
  ASSERT_EQ(program.ReadSettingsBytes(), expected);

  // A second run that changes everything and cancels, then one closed by
  // its close box: the file stays byte for byte.
  for (bool byCloseBox : {false, true}) {
    OpenDialog dialog = StartDialog(program);
    ASSERT_TRUE(dialog.window) << "no settings dialog";
    EXPECT_TRUE(WaitForCaption(Control(dialog, IDC_DLG_COUNT_TEXT), u"2"));
    ASSERT_TRUE(ClickControl(FindChild(dialog.window, u"ｼｰｹﾝｼｬﾙ")));
    ASSERT_TRUE(ClickControl(FindChild(dialog.window, u"*.jpg")));
    ASSERT_TRUE(PressButton(FindChild(dialog.window, u"ｸﾘｱ")));
    if (byCloseBox) {
      PostTo(dialog.window, message::kClose);
    } else {
      ASSERT_TRUE(PressButton(FindChild(dialog.window, u"ｷｬﾝｾﾙ")));
    }
    ASSERT_TRUE(dialog.process.WaitForExit());
    EXPECT_EQ(program.ReadSettingsBytes(), expected) << (byCloseBox ? "close box" : "cancel");
  }
}

}  // namespace
}  // namespace glyph::e2e
