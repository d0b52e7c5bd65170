#include "saver/monitor_covers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "saver/exit_watch.h"

namespace glyph {

// Found by GoogleTest next to the type.
void PrintTo(const MonitorArea& a, std::ostream* os) {
  *os << "(" << a.left << "," << a.top << ")-(" << a.right << "," << a.bottom << ")"
      << (a.primary ? " primary" : "");
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr MonitorArea kPrimary{0, 0, 1024, 768, true};
constexpr MonitorArea kRight{1024, 0, 1824, 600};
constexpr MonitorArea kLeft{-800, 0, 0, 600};
constexpr MonitorArea kAbove{0, -1080, 1920, 0};

TEST(CoverAreas, EveryMonitorButTheOneTheSaverCovers) {
  struct Case {
    const char* layout;
    std::vector<MonitorArea> monitors;
    std::vector<MonitorArea> covers;
  };
  const Case cases[] = {
      {"one monitor", {kPrimary}, {}},
      {"one to the right", {kPrimary, kRight}, {kRight}},
      {"primary listed last", {kLeft, kRight, kPrimary}, {kLeft, kRight}},
      {"left, right and above", {kPrimary, kLeft, kRight, kAbove}, {kLeft, kRight, kAbove}},
      {"a mirror of the primary", {kPrimary, {0, 0, 1024, 768}}, {}},
      {"a smaller mirror inside it", {kPrimary, {0, 0, 800, 600}}, {}},
      {"overlapping it only in part", {kPrimary, {512, 0, 1536, 768}}, {{512, 0, 1536, 768}}},
      {"listed twice", {kPrimary, kRight, kRight}, {kRight}},
      {"no area", {kPrimary, {1024, 0, 1024, 600}, {2000, 0, 1900, 600}}, {}},
      {"none at all", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoverAreas(c.monitors, kPrimary), c.covers) << c.layout;
  }
}

TEST(PlanCoverChanges, KeepsWhatStaysClosesWhatWentOpensWhatCame) {
  const std::vector<MonitorArea> shown = {kLeft, kRight};
  // The right monitor unplugged, one above plugged in.
  const CoverChanges changes = PlanCoverChanges(shown, std::vector<MonitorArea>{kLeft, kAbove});
  EXPECT_THAT(changes.close, ElementsAre(1u));
  EXPECT_THAT(changes.open, ElementsAre(kAbove));

  const CoverChanges same = PlanCoverChanges(shown, shown);
  EXPECT_THAT(same.close, IsEmpty());
  EXPECT_THAT(same.open, IsEmpty());

  // Back to one monitor: every cover closes; from none, all open.
  EXPECT_THAT(PlanCoverChanges(shown, {}).close, ElementsAre(0u, 1u));
  EXPECT_THAT(PlanCoverChanges({}, shown).open, ElementsAre(kLeft, kRight));

  // A monitor that changed its size is a new area.
  const MonitorArea wider{1024, 0, 2304, 720};
  const CoverChanges resized = PlanCoverChanges(shown, std::vector<MonitorArea>{kLeft, wider});
  EXPECT_THAT(resized.close, ElementsAre(1u));
  EXPECT_THAT(resized.open, ElementsAre(wider));

  // Twins on either side: one cover each.
  const CoverChanges twins =
      PlanCoverChanges(std::vector<MonitorArea>{kRight, kRight}, std::vector<MonitorArea>{kRight, kRight});
  EXPECT_THAT(twins.close, ElementsAre(1u));
  EXPECT_THAT(twins.open, IsEmpty());
}

// The saver's window measures in screen pixels from the primary's corner;
// a cover's client point goes into the same exit rule once placed on the
// virtual screen.
TEST(CoverPointOnScreen, PutsMovesOverEveryMonitorIntoOneExitRule) {
  EXPECT_EQ(CoverPointOnScreen(kRight, 0, 0), (ScreenPoint{1024, 0}));
  EXPECT_EQ(CoverPointOnScreen(kLeft, 799, 10), (ScreenPoint{-1, 10}));
  EXPECT_EQ(CoverPointOnScreen(kAbove, 5, 1079), (ScreenPoint{5, -1}));

  // The first move over the left monitor sets the start; moves along one
  // screen row or column over any monitor keep the saver running, the
  // first one that differs in both coordinates ends it.
  ExitWatch watch(/*mouseMovesEnd=*/true);
  const ScreenPoint start = CoverPointOnScreen(kLeft, 700, 100);  // (-100, 100)
  EXPECT_FALSE(watch.MouseMoveEnds(static_cast<float>(start.x), static_cast<float>(start.y)));
  // Straight down the same screen column.
  const ScreenPoint sameColumn = CoverPointOnScreen(kLeft, 700, 500);
  EXPECT_FALSE(watch.MouseMoveEnds(static_cast<float>(sameColumn.x),
                                   static_cast<float>(sameColumn.y)));
  // Along the start's row onto the right monitor.
  const ScreenPoint sameRow = CoverPointOnScreen(kRight, 10, 100);
  EXPECT_FALSE(watch.MouseMoveEnds(static_cast<float>(sameRow.x), static_cast<float>(sameRow.y)));
  const ScreenPoint diagonal = CoverPointOnScreen(kRight, 10, 101);
  EXPECT_TRUE(watch.MouseMoveEnds(static_cast<float>(diagonal.x), static_cast<float>(diagonal.y)));
}

TEST(VisiblePart, IsTheWindowsPartOnTheScreenInItsOwnCoordinates) {
  struct Case {
    const char* placement;
    int left, top, width, height;
    MonitorArea visible;
  };
  const Case cases[] = {
      {"inside", 224, 0, 576, 768, {0, 0, 576, 768}},
      {"taller than the screen", 0, -77, 1024, 922, {0, 77, 1024, 845}},
      {"wider and taller", -10, -20, 1100, 900, {10, 20, 1034, 788}},
      {"wholly off it", 1024, 0, 100, 100, {}},
      {"no size", 10, 10, 0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisiblePart(c.left, c.top, c.width, c.height, kPrimary), c.visible) << c.placement;
  }
}

}  // namespace
}  // namespace glyph
