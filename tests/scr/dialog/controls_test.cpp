// The pure rules of the dialog's controls: thumbnails, marks, bars, places.
#include <gtest/gtest.h>

#include <set>

#include "scr/dialog/dialog_layout.h"
#include "scr/dialog/fade_bars.h"
#include "scr/dialog/marks.h"
#include "scr/dialog/placement.h"
#include "scr/dialog/rounding.h"
#include "scr/dialog/thumbnail.h"
#include "scr/dialog/web_address.h"
#include "scr/resources/dialog_ids.h"

namespace glyph::dialog {
namespace {

// 2.5 and 3.5 together tell this rule from rounding halves up, which would give 3 and 4. 91.11 is
// the height of the 45 x 41 thumbnail below: 41 * 100 / 45.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(91.11), 91);
  EXPECT_EQ(RoundHalfEven(311.27), 311);
}

// A picture's size and the thumbnail size expected for it.
struct ThumbnailCase {
  int w, h;
  int tw, th;
};

// The shorter side is scaled by the same factor and rounded: 640 x 480 gives 480 * 100 / 640 = 75.
// Small pictures are enlarged, so 50 x 20 becomes 100 x 40.
TEST(Thumbnail, TheLongerSideBecomesOneHundred) {
  const ThumbnailCase cases[] = {
      {640, 480, 100, 75}, {300, 400, 75, 100}, {200, 200, 100, 100},
      {50, 20, 100, 40},   {45, 41, 100, 91},   {1, 3, 33, 100},
  };
  for (const ThumbnailCase& c : cases) {
    EXPECT_EQ(ThumbnailSizeFor(c.w, c.h), (ThumbnailSize{c.tw, c.th})) << c.w << " x " << c.h;
  }
  // A picture without width gives the default size instead of a scaled one.
  EXPECT_EQ(ThumbnailSizeFor(0, 10), (ThumbnailSize{}));
}

TEST(Thumbnail, SizeText) {
  EXPECT_EQ(PreviewSizeText(640, 480), u"640 * 480");
  EXPECT_EQ(PreviewSizeText(45, 41), u"45 * 41");
}

// Toggling pairs 0 with 1 and 2 with 3, so doing it twice gives the value back. Marks exist for 0
// and 1 alone; other values give nullopt, not a default mark.
TEST(KindSwitch, OnlyZeroAndOneAlternate) {
  EXPECT_EQ(ToggledKind(0), 1);
  EXPECT_EQ(ToggledKind(1), 0);
  EXPECT_EQ(ToggledKind(2), 3);
  EXPECT_EQ(ToggledKind(3), 2);
  EXPECT_EQ(MarkForValue(0), Mark::kOff);
  EXPECT_EQ(MarkForValue(1), Mark::kOn);
  EXPECT_EQ(MarkForValue(2), std::nullopt);
  EXPECT_EQ(MarkForValue(-1), std::nullopt);
}

// Modes 0 and 1 turn on exactly one of the two marks. Mode 2 has no marks at all, so the result
// must be tested before it is used.
TEST(OrderOption, MarksOfTheShowingModes) {
  const auto sequential = OrderMarksFor(0);
  ASSERT_TRUE(sequential);
  EXPECT_EQ(sequential->sequential, Mark::kOn);
  EXPECT_EQ(sequential->random, Mark::kOff);
  const auto random = OrderMarksFor(1);
  ASSERT_TRUE(random);
  EXPECT_EQ(random->sequential, Mark::kOff);
  EXPECT_EQ(random->random, Mark::kOn);
  EXPECT_FALSE(OrderMarksFor(2));
}

// Both bars run backwards: a position is the highest value less the value, so moving toward the
// start raises the value. Steps that would pass an end stop at it: 50 less a page of 100 gives 1,
// and 950 plus 100 gives 1000.
TEST(FadeBars, ReversedEndsAndSteps) {
  // The count bar: 9 at the top; the upper arrow cannot go above it.
  EXPECT_EQ(kFadeCountBar.PositionOf(9), 0);
  EXPECT_EQ(ValueAfter(kFadeCountBar, 9, BarAction::kLineTowardStart), 9);
  EXPECT_EQ(ValueAfter(kFadeCountBar, 9, BarAction::kLineTowardEnd), 8);
  EXPECT_EQ(ValueAfter(kFadeCountBar, 5, BarAction::kPageTowardEnd), 4);
  EXPECT_EQ(ValueAfter(kFadeCountBar, 1, BarAction::kLineTowardEnd), 1);
  EXPECT_EQ(kFadeCountBar.PositionCount(), 9);
  // The speed bar: 1000 at the left, 1 at the right, 100 per track click.
  EXPECT_EQ(kFadeSpeedBar.PositionOf(1000), 0);
  EXPECT_EQ(kFadeSpeedBar.PositionOf(1), 999);
  EXPECT_EQ(ValueAfter(kFadeSpeedBar, 1, BarAction::kPageTowardStart), 101);
  EXPECT_EQ(ValueAfter(kFadeSpeedBar, 1, BarAction::kLineTowardStart), 2);
  EXPECT_EQ(ValueAfter(kFadeSpeedBar, 50, BarAction::kPageTowardEnd), 1);
  EXPECT_EQ(ValueAfter(kFadeSpeedBar, 950, BarAction::kPageTowardStart), 1000);
  EXPECT_EQ(ValueAfter(kFadeSpeedBar, 500, BarAction::kToStart), 1000);
  // 321 sits at position 1000 - 321 = 679, and the way back must give 321 again.
  EXPECT_EQ(kFadeSpeedBar.ValueAt(kFadeSpeedBar.PositionOf(321)), 321);
}

// Accepts turns down a value beyond the ends, where ValueAfter would stop at the nearest end.
TEST(FadeBars, ValuesOutsideTheRangeAreRefused) {
  EXPECT_TRUE(kFadeCountBar.Accepts(1));
  EXPECT_TRUE(kFadeCountBar.Accepts(9));
  EXPECT_FALSE(kFadeCountBar.Accepts(0));
  EXPECT_FALSE(kFadeCountBar.Accepts(12));
  EXPECT_TRUE(kFadeSpeedBar.Accepts(1000));
  EXPECT_FALSE(kFadeSpeedBar.Accepts(1500));
  EXPECT_FALSE(kFadeSpeedBar.Accepts(0));
}

// Half of the space left over, without its fraction: (1024 - 471) / 2 = 276.5 gives 276, and (768
// - 431) / 2 = 168.5 gives 168.
TEST(Placement, CentredWithTruncatedHalves) {
  EXPECT_EQ(CentredOrigin(1024, 768, 471, 430), (Origin{276, 169}));
  EXPECT_EQ(CentredOrigin(1024, 768, 472, 431), (Origin{276, 168}));
  // Larger than the screen: partly off it, truncated toward zero.
  EXPECT_EQ(CentredOrigin(400, 300, 471, 430), (Origin{-35, -65}));
}

TEST(Placement, ListScrollsSidewaysAcrossItsExtent) {
  EXPECT_EQ(ListHorizontalExtent(169, 15.0), 311);
  EXPECT_EQ(ListHorizontalExtent(169, 0.0), 0);
}

// The scheme may be in any case, but a host must follow it, and a space or line break anywhere
// refuses the whole address, even a leading space that could have been trimmed.
TEST(WebAddress, OnlyHttpAndHttpsAreOpened) {
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"https://glyphorama.example.org/", true},
      {u"http://example.org", true},
      {u"HTTPS://EXAMPLE.ORG/a?b=c", true},
      {u"file:///C:/Windows/system32/calc.exe", false},
      {u"C:\\Windows\\notepad.exe", false},
      {u"javascript:alert(1)", false},
      {u"https://", false},
      {u"https:///path", false},
      {u"https://example.org/a b", false},
      {u"https://example.org/\n", false},
      {u" https://example.org/", false},
      {u"", false},
  };
  for (const auto& [address, allowed] : cases) {
    // The addresses are plain ASCII, so narrowing each character for the message loses nothing.
    EXPECT_EQ(IsWebAddress(address), allowed) << std::string(address.begin(), address.end());
  }
}

}  // namespace
}  // namespace glyph::dialog

namespace glyph::dialog {
namespace {

// The first pass finds the inner panel, whose size the second needs as the limit for the controls
// inside it. The pointer is kept between the passes, so DialogControls has to refer to the same
// lasting table at each call.
TEST(Layout, IdsAreUniqueAndEveryControlLiesInsideItsContainer) {
  const ControlLayout* inner = nullptr;
  std::set<int> ids;
  for (const ControlLayout& control : DialogControls()) {
    EXPECT_TRUE(ids.insert(control.id).second) << control.name;
    if (control.kind == ControlKind::kPanel && control.container == Container::kWindow) inner = &control;
  }
  ASSERT_NE(inner, nullptr);
  // The inner panel's client area lies inside its 2-pixel sunken border.
  const int innerWidth = inner->width - 4;
  // Two pixels on either side take 4 off each dimension.
  const int innerHeight = inner->height - 4;
  for (const ControlLayout& control : DialogControls()) {
    const bool inPanel = control.container == Container::kInnerPanel;
    // Positions count from the control's own container, so each edge is compared with that
    // container's size.
    const int right = control.x + control.width;
    const int bottom = control.y + control.height;
    EXPECT_LE(right, inPanel ? innerWidth : kPanelWidth) << control.name;
    EXPECT_LE(bottom, inPanel ? innerHeight : kPanelHeight) << control.name;
    // Compares addresses, not contents: the lookup must return the table's own entry, which also
    // fails if an earlier control has the same id.
    EXPECT_EQ(FindControl(control.id), &control);
  }
}

// Ids are a base plus an index within the group, so a reordered group shows up here as a wrong
// caption.
TEST(Layout, TheSwitchesAndButtonsCarryTheirCaptions) {
  const std::pair<int, std::u16string_view> captions[] = {
      {IDC_DLG_BUTTON0 + 0, u"ﾌｫﾙﾀﾞ指定..."}, {IDC_DLG_BUTTON0 + 1, u"ｸﾘｱ"},
      {IDC_DLG_BUTTON0 + 2, u"設定"},         {IDC_DLG_BUTTON0 + 3, u"ｷｬﾝｾﾙ"},
      {IDC_DLG_KIND_LABEL0 + 1, u"*.gif"},    {IDC_DLG_ORDER_LABEL0 + 1, u"ﾗﾝﾀﾞﾑ"},
      {IDC_DLG_LABEL0 + 13, u"画像ﾁｪﾝｼﾞ"},     {IDC_DLG_LABEL0 + 10, u"ﾌｪｰﾄﾞｲﾝｱｳﾄ"},
  };
  for (const auto& [id, caption] : captions) {
    const ControlLayout* control = FindControl(id);
    // Stops the test here, as the next line reads through the pointer.
    ASSERT_NE(control, nullptr) << id;
    EXPECT_EQ(control->caption, caption) << control->name;
  }
  // An id that no control has gives null, so callers must check before use.
  EXPECT_EQ(FindControl(12345), nullptr);
}

}  // namespace
}  // namespace glyph::dialog
