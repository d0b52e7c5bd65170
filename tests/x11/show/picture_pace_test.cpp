#include "x11/show/picture_pace.h"

#include <gtest/gtest.h>

#include "saver/fade_overlay.h"

namespace glyph::x11 {
namespace {

using std::chrono::milliseconds;

struct PaceCase {
  int durationMs, fadeCount, intervalMs;
  int pauseMs;
};

TEST(PauseForDurationTest, TheFadesAndPausesEndHalfASlideCheckBeforeTheDuration) {
  const PaceCase cases[] = {
      {5000, 3, 10, 986},    // 4500 - 154 x 10 = 2960, over three pauses
      {3000, 1, 10, 1980},   // 2500 - 52 x 10
      {10000, 2, 40, 2690},  // 9500 - 103 x 40 = 5380, over two
      {1000, 3, 10, 0},      // the fades alone take longer: no pause at all
      {5000, 0, 10, 3980},   // a count below one is one cycle
  };
  for (const PaceCase& c : cases) {
    EXPECT_EQ(PauseForDuration(milliseconds(c.durationMs), c.fadeCount, milliseconds(c.intervalMs)),
              milliseconds(c.pauseMs))
        << c.durationMs << " ms, " << c.fadeCount << " fades of " << c.intervalMs << " ms steps";
  }
}

TEST(PauseForDurationTest, NothingFadingKeepsTheSaversPause) {
  EXPECT_EQ(PauseForDuration(milliseconds(5000), 3, milliseconds(0)), FadeOverlay::kPause);
}

}  // namespace
}  // namespace glyph::x11
