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

// The opacities the hack reported in turn, each with the time of its first
// frame; a run of frames at one opacity is one step.
std::vector<ReportedFrame> Steps(const std::vector<ReportedFrame>& frames) {
  std::vector<ReportedFrame> steps;
  for (const ReportedFrame& f : frames) {
    if (steps.empty() || steps.back().opacity != f.opacity) steps.push_back(f);
  }
  return steps;
}

std::vector<int> Opacities(const std::vector<ReportedFrame>& steps) {
  std::vector<int> opacities;
  for (const ReportedFrame& s : steps) opacities.push_back(s.opacity);
  return opacities;
}

std::vector<int> OneCycle() {
  std::vector<int> cycle;
  for (int a = 10; a <= 250; a += 10) cycle.push_back(a);
  cycle.push_back(255);
  for (int a = 245; a >= 5; a -= 10) cycle.push_back(a);
  return cycle;
}

// Two fade cycles of one picture as the Windows program runs them: 10 up
// to 250, 255, 245 down to 5, one second at 5, the second cycle, one second
// at 5, then the picture goes and the art alone stands. The steps are read
// from the frames the hack reports, so that none is missed however busy the
// machine; the window, read back meanwhile, shows only opacities reported.
TEST_F(HackTest, FadeRunsTheOpacitySequenceWithItsTiming) {
  constexpr int kFadeSpeedMs = 40;
  const Window window = MakeWindow(320, 240);
  folder_.Add("grey96-400x300.jpg");
  auto hack = StartReporting(window, {"--folder", folder_.path().string(), "--fade-speed",
                                      std::to_string(kFadeSpeedMs), "--fades", "2"});
  std::vector<int> expected = OneCycle();
  const std::vector<int> cycle = OneCycle();
  expected.insert(expected.end(), cycle.begin(), cycle.end());
  expected.push_back(0);

  // Before the first tick the art may stand alone for a moment.
  const auto fadeSteps = [&] {
    std::vector<ReportedFrame> steps = Steps(FramesReported());
    if (!steps.empty() && steps.front().opacity == 0) steps.erase(steps.begin());
    return steps;
  };
  // The two cycles take about 2 x (52 x 40 ms + 1 s), 6 s: ten times that.
  std::vector<int> shown;
  std::vector<ReportedFrame> steps;
  Eventually(milliseconds(60000), [&] {
    if (const auto frame = FrameOf(window)) {
      if (const std::optional<int> opacity = OpacityOf(*frame)) shown.push_back(*opacity);
    }
    steps = fadeSteps();
    return steps.size() >= expected.size();
  });
  ASSERT_EQ(Opacities(steps), expected);
  for (int opacity : shown) {
    EXPECT_NE(std::find(expected.begin(), expected.end(), opacity), expected.end())
        << "the window showed opacity " << opacity << ", which was never reported";
  }
  EXPECT_TRUE(ShowsWithin(window, milliseconds(5000), [](const Frame& f) {
    return OpacityOf(f) == 0;
  })) << "the art alone stands at the end";

  // Each step stands for one tick, the last step of each cycle for the
  // pause as well, on the hack's own clock.
  std::vector<double> ticks;
  std::vector<double> pauses;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    const double ms = static_cast<double>(steps[i + 1].ms - steps[i].ms);
    (steps[i].opacity == 5 ? pauses : ticks).push_back(ms);
  }
  std::sort(ticks.begin(), ticks.end());
  const double median = ticks[ticks.size() / 2];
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
  auto hack = StartReporting(
      window, {"--folder", folder_.path().string(), "--fade-speed", "40", "--fades", "1"});
  // The fade-in reaches 60 in about 6 x 40 ms after the first picture:
  // waited for up to 20 s, from what the hack reports.
  int before = 0;
  ASSERT_TRUE(Eventually(milliseconds(20000), [&] {
    const std::vector<ReportedFrame> frames = FramesReported();
    if (frames.empty() || frames.back().opacity < 60 || frames.back().opacity > 150) return false;
    before = frames.back().opacity;
    return true;
  })) << "no frame in the middle of the fade-in";
  XResizeWindow(display_.display(), window, 480, 240);
  XSync(display_.display(), False);

  // From the first frame at the new size to the top of the fade-in, as
  // reported; the window read back meanwhile for the picture's cover.
  int lowest = 255;
  bool top = false, coversNewPart = false;
  Eventually(milliseconds(20000), [&] {
    if (const auto frame = FrameOf(window)) {
      const std::optional<int> opacity = OpacityOf(*frame);
      // Paper under the picture at 100 or more reads 193 or less.
      if (opacity && *opacity >= 100 && frame->width == 480 &&
          frame->MaxGrey(400, 0, 480, 240) < 230) {
        coversNewPart = true;
      }
    }
    lowest = 255;
    top = false;
    for (const ReportedFrame& f : FramesReported()) {
      if (f.width != 480 || top) continue;  // not drawn at the new size yet, or past the top
      lowest = std::min(lowest, f.opacity);
      top = f.opacity == 255;
    }
    return top && coversNewPart;
  });
  EXPECT_TRUE(top) << "the fade-in reaches 255";
  EXPECT_GE(lowest, before) << "the fade started over";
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
    auto hack = StartReporting(window, {"--folder", folder_.path().string(), "--fade-speed", "1"});
    // From the top of the fade (255) to its end at 5, which then stands for
    // the one-second pause: 25 steps, on the hack's clock. The fade takes
    // about half a second: waited for up to 20 s.
    std::optional<long long> top, bottom;
    Eventually(milliseconds(20000), [&] {
      top.reset();
      bottom.reset();
      for (const ReportedFrame& f : FramesReported()) {
        if (!top && f.opacity == 255) top = f.ms;
        if (top && !bottom && f.opacity == 5) bottom = f.ms;
      }
      return bottom.has_value();
    });
    ASSERT_TRUE(top && bottom);
    const double fadeOutMs = static_cast<double>(*bottom - *top);
    // About 250 ms at 10 ms a step; 1 ms steps would take about 25.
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
