// The saver on several monitors (the rig's GLYPH_MONITORS displays, by
// suite name in tests/e2e/CMakeLists.txt): the art on the primary monitor,
// a black topmost cover on every other one, exit input over any of them by
// the one rule, and monitors that go and come while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/driver.h"
#include "scenarios/monitor_scenario_kit.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace monitor_kit;
using namespace saver_kit;

constexpr Duration kStillRunning{1500};
constexpr char16_t kCoverClass[] = u"GlyphoramaCover";

std::vector<Window> Covers(const Process& saver) {
  std::vector<Window> covers;
  for (Window window : TopLevelWindowsOf(saver.Id())) {
    if (ClassName(window) == kCoverClass && IsVisible(window)) covers.push_back(window);
  }
  return covers;
}

std::vector<Rect> OtherMonitors() {
  std::vector<Rect> areas;
  for (const Monitor& monitor : Monitors()) {
    if (!monitor.primary) areas.push_back(monitor.area);
  }
  return areas;
}

bool AllBlack(const Rect& area) {
  const Pixels pixels = CaptureScreen(area);
  if (pixels.Empty()) return false;
  return std::all_of(pixels.data.begin(), pixels.data.end(),
                     [](std::uint32_t c) { return c == Rgb(0, 0, 0); });
}

struct RunningSaver {
  ProgramCopy program{"monitors"};
  Process process;
  Window window;
};

// Starts the saver with the pointer resting at (300, 300) of the primary
// monitor, so that is the first position it records.
void StartSaver(RunningSaver& saver) {
  const std::u16string folder = TwoPortraitFolder(saver.program);
  ASSERT_TRUE(saver.program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, u" 0"}}));
  MovePointerTo(300, 300);
  saver.process = saver.program.Start(u"/s");
  saver.window = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
  ASSERT_TRUE(saver.window) << "no saver window";
  ASSERT_TRUE(FocusWindow(saver.window));
}

// The art on the primary monitor as on one screen, a black cover on each
// other monitor; moves along the start's row onto a cover keep the saver,
// a move over the cover that differs in both coordinates ends it.
void CoversEveryMonitorAndEndsByTheOneRule() {
  const std::vector<Rect> others = OtherMonitors();
  ASSERT_FALSE(others.empty()) << "the rig gave one monitor";
  RunningSaver saver;
  StartSaver(saver);
  EXPECT_EQ(WindowRect(saver.window), ScreenRect());

  std::vector<Window> covers;
  ASSERT_TRUE(WaitUntil([&] {
    covers = Covers(saver.process);
    return covers.size() == others.size();
  })) << covers.size() << " covers for " << others.size() << " other monitors";
  std::vector<Rect> covered;
  for (Window cover : covers) {
    covered.push_back(WindowRect(cover));
    EXPECT_TRUE(IsTopmost(cover));
    EXPECT_TRUE(Style(cover) & style::kPopup);
    EXPECT_FALSE(Style(cover) & (style::kCaption | style::kThickFrame | style::kSysMenu));
    EXPECT_TRUE(ExStyle(cover) & style::kExToolWindow) << "must stay out of the task bar";
  }
  for (const Rect& area : others) {
    EXPECT_NE(std::find(covered.begin(), covered.end(), area), covered.end())
        << "no cover on " << ToString(area);
    EXPECT_TRUE(WaitUntil([&] { return AllBlack(area); })) << ToString(area) << " is not black";
  }
  // The art stays on the primary monitor.
  Strips strips{};
  EXPECT_TRUE(WaitUntil([&] {
    strips = ArtStrips();
    return strips.left > 0.25 && strips.right < 0.02;
  })) << "ink left " << strips.left << ", right " << strips.right;

  for (const Rect& area : others) {
    // Along the start's row (every monitor here spans row 300).
    ASSERT_TRUE(area.top <= 300 && area.bottom > 300) << ToString(area);
    MovePointerTo(area.left + 10, 300);
    MovePointerTo(area.right - 10, 300);
  }
  EXPECT_FALSE(saver.process.WaitForExit(kStillRunning)) << "a move along one row ended it";
  const Rect& last = others.back();
  MovePointerTo(last.left + 40, last.top + 40);
  EXPECT_TRUE(saver.process.WaitForExit()) << "a diagonal move over a cover did not end it";
  EXPECT_TRUE(WaitUntil([&] { return Covers(saver.process).empty(); }));
}

TEST(SaverTwoMonitors, CoversEveryMonitorAndEndsByTheOneRule) {
  CoversEveryMonitorAndEndsByTheOneRule();
}

TEST(SaverLeftMonitor, CoversEveryMonitorAndEndsByTheOneRule) {
  CoversEveryMonitorAndEndsByTheOneRule();
}

TEST(SaverThreeMonitors, CoversEveryMonitorAndEndsByTheOneRule) {
  CoversEveryMonitorAndEndsByTheOneRule();
}

TEST(SaverTwoMonitors, AClickOverTheCoverEndsIt) {
  RunningSaver saver;
  StartSaver(saver);
  ASSERT_TRUE(WaitUntil([&] { return Covers(saver.process).size() == 1; }));
  // Straight across onto the cover first, so the click itself is no move
  // that ends the saver.
  MovePointerTo(1324, 300);
  EXPECT_FALSE(saver.process.WaitForExit(kStillRunning));
  ClickPointerAt(MouseButton::kLeft, 1324, 300);
  EXPECT_TRUE(saver.process.WaitForExit());
}

// The second monitor is turned off and on again while the saver runs: its
// cover goes and comes, and the saver goes on and still ends on a key.
TEST(SaverTwoMonitors, FollowsAMonitorTurnedOffAndOnWhileItRuns) {
  RunningSaver saver;
  StartSaver(saver);
  ASSERT_TRUE(WaitUntil([&] { return Covers(saver.process).size() == 1; }));

  ASSERT_EQ(RunUnixCommand({"xrandr", "--output", "DUMMY1", "--off"}), std::optional<int>(0));
  RunUnixCommand({"xrandr", "-q"});
  EXPECT_TRUE(WaitUntil([&] { return Covers(saver.process).empty(); }))
      << "the cover of the monitor that went stays";
  EXPECT_TRUE(saver.process.IsRunning());

  ASSERT_EQ(RunUnixCommand({"xrandr", "--output", "DUMMY1", "--mode", "800x600", "--pos",
                            "1024x0"}),
            std::optional<int>(0));
  RunUnixCommand({"xrandr", "-q"});
  std::vector<Window> covers;
  EXPECT_TRUE(WaitUntil([&] {
    covers = Covers(saver.process);
    return covers.size() == 1 && WindowRect(covers.front()) == Rect{1024, 0, 1824, 600};
  })) << "no cover on the monitor that came back";
  EXPECT_TRUE(saver.process.IsRunning());

  ASSERT_TRUE(FocusWindow(saver.window));
  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.process.WaitForExit());
}

// A picture fitted taller than the primary monitor is cut at its edge, as
// on a single screen, and does not show on the monitor below it.
TEST(SaverMonitorBelow, TheFadingPictureStaysOnThePrimaryMonitor) {
  RunningSaver saver;
  const std::u16string folder = saver.program.Subfolder(u"pics");
  // 1000 x 900 spans the width: 1024 x 922, from y -77 to 845.
  MakePictureFolder(folder, {{u"red.bmp", SolidPicture(1000, 900, Rgb(220, 30, 30))}});
  ASSERT_TRUE(saver.program.WriteSettings(
      {{kFolderKey, folder}, {kFadeCountKey, u" 9"}, {kFadeSpeedKey, u" 40"}}));
  MovePointerTo(300, 300);
  saver.process = saver.program.Start(u"/s");
  ASSERT_TRUE(WaitForWindow(u"Glyphorama_S", kDefaultWait, true)) << "no saver window";
  const Window overlay = WaitForWindow(u"Glyphorama_G");
  ASSERT_TRUE(overlay) << "no overlay window";
  EXPECT_TRUE(WaitUntil([&] { return WindowRect(overlay) == Rect{0, -77, 1024, 845}; }))
      << ToString(WindowRect(overlay));
  ASSERT_TRUE(WaitUntil([&] { return Covers(saver.process).size() == 1; }));

  const Rect spill{0, 768, 1024, 845};
  Pixels onPrimary, below;
  const bool seen = WaitUntil(
      [&] {
        if (LayeredOpacity(overlay) != std::optional<int>(255)) return false;
        onPrimary = CaptureScreen({0, 700, 1024, 768});
        below = CaptureScreen(spill);
        return !onPrimary.Empty() && onPrimary.At(512, 30) == Rgb(220, 30, 30);
      },
      Duration{20000}, Duration{2});
  ASSERT_TRUE(seen) << "the picture never stood at full opacity on the primary monitor";
  EXPECT_TRUE(std::all_of(below.data.begin(), below.data.end(),
                          [](std::uint32_t c) { return c == Rgb(0, 0, 0); }))
      << "the picture shows on the monitor below; saved as "
      << ToUtf8(DumpForDebugging(below, "monitor-below"));
  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.process.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
