#include "platform/win32/monitor_dpi.h"

#include <gtest/gtest.h>

namespace glyph::win32 {
namespace {

// What the fake GetDpiForMonitor says, and what it was asked.
HRESULT fakeResult = S_OK;
UINT fakeDpi = 0;
HMONITOR askedMonitor = nullptr;
int askedKind = -1;

HRESULT WINAPI FakeGetDpiForMonitor(HMONITOR monitor, int kind, UINT* x, UINT* y) {
  askedMonitor = monitor;
  askedKind = kind;
  *x = fakeDpi;
  *y = fakeDpi;
  return fakeResult;
}

TEST(PrimaryMonitorDotsPerInch, TakesThePrimaryMonitorsOwnDpiWhereTheSystemGivesIt) {
  struct Case {
    HRESULT result;
    UINT dpi;
    int expected;
  } cases[] = {
      {S_OK, 144, 144},          // the monitor's scaling, not the screen's 96
      {S_OK, 96, 96},
      {E_INVALIDARG, 144, 120},  // refused: the screen's
      {S_OK, 0, 120},            // no value: the screen's
      {S_OK, 100000, 120},       // not a monitor's: the screen's
  };
  for (const Case& c : cases) {
    fakeResult = c.result;
    fakeDpi = c.dpi;
    askedMonitor = nullptr;
    EXPECT_EQ(PrimaryMonitorDotsPerInch(&FakeGetDpiForMonitor, 120), c.expected) << c.dpi;
    EXPECT_EQ(askedMonitor, MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    EXPECT_EQ(askedKind, 0) << "the effective DPI, the one text is scaled by";
  }
}

TEST(PrimaryMonitorDotsPerInch, WithoutTheCallTakesTheScreensDpi) {
  EXPECT_EQ(PrimaryMonitorDotsPerInch(nullptr, 120), 120);
}

// The system's own call and the screen's DPI agree on a system with one
// DPI for everything (as Wine gives), so the art's size does not change
// there.
TEST(PrimaryMonitorDotsPerInch, AgreesWithTheScreenOnASingleDpiSystem) {
  EXPECT_EQ(PrimaryMonitorDotsPerInch(SystemGetDpiForMonitor(), ScreenDotsPerInch()),
            ScreenDotsPerInch());
}

}  // namespace
}  // namespace glyph::win32
