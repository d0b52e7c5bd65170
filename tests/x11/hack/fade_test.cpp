#include <algorithm>
#include <chrono>
#include <vector>

#include "x11/hack/hack_fixture.h"

namespace glyph::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The opacity a frame shows, read from its lightest pixel: art is pure ink
// (0) and paper (255), the picture a flat grey of 96, so a paper pixel
// under the picture at opacity a reads 255 - a x 159 / 255. Opacities are
// multiples of 5; nothing when the frame is not the hack's yet.
std::optional<int> OpacityOf(const Frame& f) {
  const int lightest = f.MaxGrey(0, 0, f.width, f.height);
  if (lightest < 90) return std::nullopt;  // the window's own black
  const double opacity = (255.0 - lightest) * 255.0 / 159.0;
  return std::clamp(static_cast<int>(opacity / 5.0 + 0.5) * 5, 0, 255);
}

struct Change {
  int opacity;
  Clock::time_point at;
};

std::vector<int> OneCycle() {
  std::vector<int> cycle;
  for (int a = 10; a <= 250; a += 10) cycle.push_back(a);
  cycle.push_back(255);
  for (int a = 245; a >= 5; a -= 10) cycle.push_back(a);
  return cycle;
}

// Two fade cycles of one picture as the Windows program runs them: 10 up
// to 250, 255, 245 down to 5, one second at 5, the second cycle, one second
// at 5, then the picture goes and the art alone stands.
TEST_F(HackTest, FadeRunsTheOpacitySequenceWithItsTiming) {
  constexpr int kFadeSpeedMs = 40;
  const Window window = MakeWindow(320, 240);
  folder_.Add("grey96-400x300.jpg");
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed",
                             std::to_string(kFadeSpeedMs), "--fades", "2"});
  std::vector<Change> changes;
  const auto end = Clock::now() + std::chrono::seconds(15);
  bool faded = false;
  while (Clock::now() < end) {
    const auto frame = FrameOf(window);
    if (!frame) break;
    const std::optional<int> opacity = OpacityOf(*frame);
    if (opacity && (changes.empty() || changes.back().opacity != *opacity)) {
      changes.push_back({*opacity, Clock::now()});
      if (*opacity > 0) faded = true;
      if (faded && *opacity == 0) break;  // the second cycle's end
    }
  }
  std::vector<int> seen;
  for (const Change& c : changes) seen.push_back(c.opacity);
  // Before the first tick the art may stand alone for a moment.
  if (!seen.empty() && seen.front() == 0) {
    seen.erase(seen.begin());
    changes.erase(changes.begin());
  }
  std::vector<int> expected = OneCycle();
  const std::vector<int> cycle = OneCycle();
  expected.insert(expected.end(), cycle.begin(), cycle.end());
  expected.push_back(0);
  ASSERT_EQ(seen, expected);

  // Each step stands for one tick, the last step of each cycle for the
  // pause as well.
  std::vector<double> steps;
  std::vector<double> pauses;
  for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
    const double ms = std::chrono::duration<double, std::milli>(changes[i + 1].at - changes[i].at).count();
    (changes[i].opacity == 5 ? pauses : steps).push_back(ms);
  }
  std::sort(steps.begin(), steps.end());
  const double median = steps[steps.size() / 2];
  EXPECT_GT(median, kFadeSpeedMs * 0.6);
  EXPECT_LT(median, kFadeSpeedMs * 2.0);
  ASSERT_EQ(pauses.size(), 2u);
  for (double pause : pauses) {
    EXPECT_GT(pause, 900.0);
    EXPECT_LT(pause, 1700.0);
  }
  EXPECT_TRUE(hack->Running());
}

// A resize in the middle of a fade-in lays the picture out again over the
// new size, and the fade goes on from where it was: the opacity never falls
// back to the start, and the picture now covers the new part of the window.
TEST_F(HackTest, FadeGoesOnAcrossAResize) {
  const Window window = MakeWindow(320, 240);
  folder_.Add("grey96-400x300.jpg");
  auto hack = Start(window,
                    {"--folder", folder_.path().string(), "--fade-speed", "40", "--fades", "1"});
  std::optional<int> before;
  const auto fading = WaitForFrame(window, milliseconds(5000), [&](const Frame& f) {
    before = OpacityOf(f);
    return before && *before >= 60 && *before <= 150;
  });
  ASSERT_TRUE(fading && before) << "no frame in the middle of the fade-in";
  XResizeWindow(display_.display(), window, 480, 240);
  XSync(display_.display(), False);

  int lowest = 255;
  bool top = false, coversNewPart = false;
  const auto end = Clock::now() + std::chrono::seconds(4);
  while (Clock::now() < end && !top) {
    const auto frame = FrameOf(window);
    ASSERT_TRUE(frame);
    const std::optional<int> opacity = OpacityOf(*frame);
    if (!opacity || frame->width != 480) continue;  // not drawn at the new size yet
    lowest = std::min(lowest, *opacity);
    top = *opacity == 255;
    // Paper under the picture at 100 or more reads 193 or less.
    if (*opacity >= 100 && frame->MaxGrey(400, 0, 480, 240) < 230) coversNewPart = true;
  }
  EXPECT_TRUE(top) << "the fade-in reaches 255";
  EXPECT_GE(lowest, *before) << "the fade started over";
  EXPECT_TRUE(coversNewPart) << "the picture was not fitted to the new width";
  EXPECT_TRUE(hack->Running());
}


// FadeSpeed 1 (the default) steps every 10 ms, as a Windows timer does at
// best, so a fade-out of 25 steps takes about 250 ms, not 25; 0 never fades.
TEST_F(HackTest, FadeSpeedBelowTenStepsEveryTenMsAndZeroNeverFades) {
  folder_.Add("grey96-400x300.jpg");
  {
    SCOPED_TRACE("FadeSpeed 1");
    const Window window = MakeWindow(320, 240);
    auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "1"});
    // From the top of a fade (235 or more) to its end at 5, which then
    // stands for the one-second pause: 23 steps or more.
    std::optional<Clock::time_point> top, bottom;
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end && !bottom) {
      const auto frame = FrameOf(window);
      ASSERT_TRUE(frame);
      const std::optional<int> opacity = OpacityOf(*frame);
      if (!opacity) continue;
      if (!top && *opacity >= 235) top = Clock::now();
      if (top && *opacity == 5) bottom = Clock::now();
    }
    ASSERT_TRUE(top && bottom);
    const double fadeOutMs = std::chrono::duration<double, std::milli>(*bottom - *top).count();
    // About 230 ms at 10 ms a step; 1 ms steps would take about 23.
    EXPECT_GT(fadeOutMs, 150.0);
  }
  {
    SCOPED_TRACE("FadeSpeed 0");
    const Window window = MakeWindow(320, 240);
    auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0"});
    int drawn = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(1500);
    while (Clock::now() < end) {
      const auto frame = FrameOf(window);
      ASSERT_TRUE(frame);
      const std::optional<int> opacity = OpacityOf(*frame);
      if (!opacity) continue;
      ++drawn;
      EXPECT_EQ(*opacity, 0);
    }
    EXPECT_GT(drawn, 0);
    EXPECT_TRUE(hack->Running());
  }
}

}  // namespace
}  // namespace glyph::testing
