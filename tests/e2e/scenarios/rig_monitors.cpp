// The rig's displays of several monitors (GLYPH_MONITORS, set for these
// suites in tests/e2e/CMakeLists.txt): Wine sees each monitor at its place.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/driver.h"

namespace glyph::e2e {
namespace {

struct Monitor {
  Rect area;
  bool primary = false;
  bool operator==(const Monitor&) const = default;
};

void PrintTo(const Monitor& monitor, std::ostream* os) {
  *os << ToString(monitor.area) << (monitor.primary ? " primary" : "");
}

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, RECT*, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(handle, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
        {{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

Rect VirtualScreen() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
          top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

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
