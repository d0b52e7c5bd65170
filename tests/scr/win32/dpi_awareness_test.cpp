#include "scr/win32/dpi_awareness.h"

#include <gtest/gtest.h>

#include <string>

namespace glyph::win32 {
namespace {

// What each fake call was asked, and whether it takes.
struct Offered {
  bool contextV2 = false;
  bool contextV1 = false;
  bool shcore = false;
  bool legacy = false;
};
Offered offered;
std::string asked;

BOOL WINAPI FakeSetContext(HANDLE context) {
  const auto value = reinterpret_cast<INT_PTR>(context);
  asked += "context" + std::to_string(value) + " ";
  return (value == -4 && offered.contextV2) || (value == -3 && offered.contextV1);
}
HRESULT WINAPI FakeSetShcore(int awareness) {
  asked += "shcore" + std::to_string(awareness) + " ";
  return offered.shcore ? S_OK : E_ACCESSDENIED;
}
BOOL WINAPI FakeSetLegacy() {
  asked += "legacy ";
  return offered.legacy;
}

// Each system offers some of the calls; the newest one that takes wins and
// nothing older is tried after it.
TEST(DeclarePerMonitorDpiAwareness, TakesTheNewestCallTheSystemOffers) {
  struct Case {
    const char* system;
    bool hasContext, hasShcore;
    Offered takes;
    DpiAwareness result;
    const char* asked;
  };
  const Case cases[] = {
      {"Windows 10 1703", true, true, {true, true, true, true}, DpiAwareness::kPerMonitorV2,
       "context-4 "},
      {"Windows 10 1607", true, true, {false, true, true, true}, DpiAwareness::kPerMonitor,
       "context-4 context-3 "},
      {"Windows 8.1", false, true, {false, false, true, true}, DpiAwareness::kShcorePerMonitor,
       "shcore2 "},
      {"Windows 7", false, false, {false, false, false, true}, DpiAwareness::kSystem, "legacy "},
      {"awareness fixed before", true, true, {}, DpiAwareness::kUnaware,
       "context-4 context-3 shcore2 legacy "},
  };
  for (const Case& c : cases) {
    offered = c.takes;
    asked.clear();
    DpiAwarenessCalls calls;
    if (c.hasContext) calls.setContext = FakeSetContext;
    if (c.hasShcore) calls.setShcore = FakeSetShcore;
    calls.setLegacy = FakeSetLegacy;
    EXPECT_EQ(DeclarePerMonitorDpiAwareness(calls), c.result) << c.system;
    EXPECT_EQ(asked, c.asked) << c.system;
  }
  EXPECT_EQ(DeclarePerMonitorDpiAwareness({}), DpiAwareness::kUnaware);
}

// The system's own calls are found by name; every Windows since Vista has
// the oldest one.
TEST(SystemDpiAwarenessCalls, FindsTheCallsOfThisSystem) {
  const DpiAwarenessCalls calls = SystemDpiAwarenessCalls();
  EXPECT_NE(calls.setLegacy, nullptr);
}

}  // namespace
}  // namespace glyph::win32
