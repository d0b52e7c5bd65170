// The rig's displays of several monitors (GLYPH_MONITORS, set for these
// suites in tests/e2e/CMakeLists.txt): Wine sees each monitor at its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/driver.h"
#include "scenarios/monitor_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace monitor_kit;

void ExpectMonitors(const std::vector<Monitor>& expected, const Rect& virtualScreen) {
  std::vector<Monitor> seen = Monitors();
  // In any order: only the set is the layout.
  for (const Monitor& monitor : expected) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), monitor), seen.end())
        << ::testing::PrintToString(monitor) << " missing from " << ::testing::PrintToString(seen);
  }
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), static_cast<int>(expected.size()));
  EXPECT_EQ(VirtualScreen(), virtualScreen);
  EXPECT_EQ(ScreenRect(), expected.front().area) << "the screen is the primary monitor";
}

TEST(RigTwoMonitors, TheSecondStandsRightOfThePrimary) {
  ExpectMonitors({{{0, 0, 1024, 768}, true}, {{1024, 0, 1824, 600}, false}}, {0, 0, 1824, 768});
}

TEST(RigLeftMonitor, AMonitorLeftOfThePrimaryHasNegativeCoordinates) {
  ExpectMonitors({{{0, 0, 1024, 768}, true}, {{-800, 0, 0, 600}, false}}, {-800, 0, 1024, 768});
}

TEST(RigThreeMonitors, OneOnEachSideAndOneLower) {
  ExpectMonitors({{{0, 0, 1024, 768}, true},
                  {{-640, 100, 0, 580}, false},
                  {{1024, 0, 1824, 600}, false}},
                 {-640, 0, 1824, 768});
}

}  // namespace
}  // namespace glyph::e2e
