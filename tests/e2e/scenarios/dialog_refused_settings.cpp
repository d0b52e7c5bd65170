// Settings the dialog's controls cannot take: the controls keep their design.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;

// What a mark control shows, once something is drawn there.
Pixels Shown(Window mark) {
  Pixels pixels;
  WaitUntil([&] {
    pixels = CaptureWindow(mark);
    return !pixels.Empty() && pixels.DistinctColours() > 1;
  });
  return pixels;
}

bool SamePixels(const Pixels& a, const Pixels& b) {
  return a.width == b.width && a.height == b.height && a.data == b.data;
}

// A capture of the control once it differs from `before` (or after the
// wait's bound, when it never does).
Pixels ChangedFrom(Window control, const Pixels& before) {
  Pixels pixels;
  WaitUntil([&] {
    pixels = CaptureWindow(control);
    return !pixels.Empty() && !SamePixels(pixels, before);
  });
  return pixels;
}

// What both option marks show after the option of the caption is chosen.
struct OptionMarks {
  Pixels sequential;
  Pixels random;
};
OptionMarks ChooseOption(const OpenDialog& dialog, std::u16string_view caption,
                         const OptionMarks& before) {
  ClickControl(FindChild(dialog.window, caption));
  return {ChangedFrom(Control(dialog, IDC_DLG_ORDER_MARK0), before.sequential),
          ChangedFrom(Control(dialog, IDC_DLG_ORDER_MARK0 + 1), before.random)};
}

TEST(DialogRefusedSettings, ValuesOutsideTheControlsLeaveTheirDesign) {
  ProgramCopy program("dialog-refused");
  ASSERT_TRUE(program.WriteSettings({{u"画像ﾁｪﾝｼﾞ", u" 2"},
                                     {u"ﾌｪｰﾄﾞｲﾝｱｳﾄ回数", u" 12"},
                                     {u"ﾌｪｰﾄﾞｲﾝｱｳﾄ速さ", u" 1500"},
                                     {u"画像種類_1", u" 2"},
                                     {u"画像種類_3", u" 0"}}));
  const std::optional<std::string> written = program.ReadSettingsBytes();
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";

  // The count bar stays at 9 (its top) and its label at "9"; the speed bar
  // at 1 (its right end). No folder: the count stays empty, not "0".
  EXPECT_EQ(ScrollPosition(Control(dialog, IDC_DLG_COUNT_BAR)), std::optional<int>(0));
  EXPECT_EQ(Caption(Control(dialog, IDC_DLG_COUNT_TEXT)), u"9");
  EXPECT_EQ(ScrollPosition(Control(dialog, IDC_DLG_SPEED_BAR)), std::optional<int>(1000 - 1));
  EXPECT_EQ(Caption(Control(dialog, IDC_DLG_PICTURE_COUNT)), u"");

  // Kinds 0 and 2 show the on mark, kind 3 the off mark, and kind 1 (value
  // 2) neither: only the texture.
  const Pixels on = Shown(Control(dialog, IDC_DLG_KIND_MARK0));
  const Pixels off = Shown(Control(dialog, IDC_DLG_KIND_MARK0 + 3));
  ASSERT_FALSE(on.Empty());
  EXPECT_TRUE(SamePixels(Shown(Control(dialog, IDC_DLG_KIND_MARK0 + 2)), on));
  EXPECT_FALSE(SamePixels(on, off));
  const Pixels refused = Shown(Control(dialog, IDC_DLG_KIND_MARK0 + 1));
  EXPECT_FALSE(SamePixels(refused, on)) << "saved as " << ToUtf8(DumpForDebugging(refused, "kind-refused"));
  EXPECT_FALSE(SamePixels(refused, off));

  // Neither option mark is drawn until an option is chosen: what they show
  // at first is neither of the marks they show after a choice.
  const OptionMarks empty{Shown(Control(dialog, IDC_DLG_ORDER_MARK0)),
                          Shown(Control(dialog, IDC_DLG_ORDER_MARK0 + 1))};
  const OptionMarks sequential = ChooseOption(dialog, u"ｼｰｹﾝｼｬﾙ", empty);
  const OptionMarks random = ChooseOption(dialog, u"ﾗﾝﾀﾞﾑ", sequential);
  for (const OptionMarks* chosen : {&sequential, &random}) {
    EXPECT_FALSE(SamePixels(empty.sequential, chosen->sequential));
    EXPECT_FALSE(SamePixels(empty.random, chosen->random));
  }
  EXPECT_TRUE(SamePixels(sequential.sequential, random.random)) << "the on mark";
  EXPECT_TRUE(SamePixels(sequential.random, random.sequential)) << "the off mark";

  // From 9 the lower arrow counts down to 8, the upper one back up to 9.
  ASSERT_TRUE(FocusWindow(dialog.window));
  const Window countBar = Control(dialog, IDC_DLG_COUNT_BAR);
  const Window countText = Control(dialog, IDC_DLG_COUNT_TEXT);
  const Rect bar = WindowRect(countBar);
  ClickMouse(MouseButton::kLeft, bar.left + bar.Width() / 2, bar.bottom - 4);
  EXPECT_TRUE(WaitForCaption(countText, u"8"));
  EXPECT_EQ(ScrollPosition(countBar), std::optional<int>(1));
  ClickMouse(MouseButton::kLeft, bar.left + bar.Width() / 2, bar.top + 4);
  EXPECT_TRUE(WaitForCaption(countText, u"9"));
  EXPECT_EQ(ScrollPosition(countBar), std::optional<int>(0));

  PostTo(dialog.window, message::kClose);
  ASSERT_TRUE(dialog.process.WaitForExit());
  EXPECT_EQ(program.ReadSettingsBytes(), written);
}

}  // namespace
}  // namespace glyph::e2e
