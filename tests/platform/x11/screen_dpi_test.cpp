/*
 * Feeds resource texts to DotsPerInchFromResources and compares the number it finds for Xft.dpi. A
 * null text, a missing entry and a value that is refused lead to the same answer, 96.
 */
#include "platform/x11/screen_dpi.h"

#include <gtest/gtest.h>

namespace glyph::x11 {
namespace {

struct Case {
  const char* resources;
  int dpi;
};

class ScreenDpiTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenDpiTest, TakesXftDpiWhenItIsASensibleNumber) {
  EXPECT_EQ(DotsPerInchFromResources(GetParam().resources), GetParam().dpi)
      << "resources: " << (GetParam().resources ? GetParam().resources : "(none)");
}

// The value must be a number to its end, so 144px is refused rather than read as 144. C number
// parsing accepts "nan", so that case needs a range check which NaN fails too.
INSTANTIATE_TEST_SUITE_P(
    Resources, ScreenDpiTest,
    ::testing::Values(Case{nullptr, 96}, Case{"", 96}, Case{"Xft.dpi:\t144\n", 144},
                      Case{"Xft.dpi: 120", 120},
                      // Among a desktop's other settings, and rounded.
                      Case{"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t192.4\nXft.hinting:\t1\n", 192},
                      Case{"Xft.antialias: 1\n", 96},   // not set
                      Case{"Xft.dpi: big\n", 96},       // not a number
                      Case{"Xft.dpi: 144px\n", 96},     // not only a number
                      Case{"Xft.dpi: 0\n", 96}, Case{"Xft.dpi: -96\n", 96},
                      Case{"Xft.dpi: 100000\n", 96}, Case{"Xft.dpi: nan\n", 96}));

}  // namespace
}  // namespace glyph::x11
