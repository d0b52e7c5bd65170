#include "saver/fade_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory_surface.h"

namespace glyph {
namespace {

using ::testing::ElementsAre;

// Records what the overlay asks of its window and plays the part of its
// two timers: Run() ticks whichever one is running until both stop or the
// overlay has finished.
class RecordingOverlayView : public OverlayView {
 public:
  std::vector<std::string> calls;
  std::vector<int> opacities;
  OverlayPlacement placement;
  int fadeInInterval = -1, fadeOutInterval = -1;  // -1: stopped
  bool shown = false;
  bool unloaded = false, ended = false;
  int pauses = 0;
  int opacityAtFirstShow = -1;
  std::vector<int> opacityAtPause;
  std::vector<bool> dueAtPause;
  SaverState* state = nullptr;

  void Place(const OverlayPlacement& p) override {
    placement = p;
    calls.push_back("place");
  }
  void StartFadeInTimer(int ms) override {
    fadeInInterval = ms;
    calls.push_back("fade-in on " + std::to_string(ms));
  }
  void StopFadeInTimer() override {
    fadeInInterval = -1;
    calls.push_back("fade-in off");
  }
  void StartFadeOutTimer(int ms) override {
    fadeOutInterval = ms;
    calls.push_back("fade-out on " + std::to_string(ms));
  }
  void StopFadeOutTimer() override {
    fadeOutInterval = -1;
    calls.push_back("fade-out off");
  }
  void MakeTopmost() override { calls.push_back("topmost"); }
  void SetOpacity(int alpha) override { opacities.push_back(alpha); }
  void Show() override {
    if (!shown) opacityAtFirstShow = opacities.empty() ? -1 : opacities.back();
    shown = true;
  }
  void Pause(int ms) override {
    EXPECT_EQ(ms, 1000);
    ++pauses;
    opacityAtPause.push_back(opacities.empty() ? -1 : opacities.back());
    dueAtPause.push_back(state && state->nextPictureDue);
    opacities.push_back(-1000);  // marks the pause in the sequence
  }
  void Unload() override {
    unloaded = true;
    fadeInInterval = fadeOutInterval = -1;
  }
  void EndProgram() override { ended = true; }

  // Ticks the running timer (an interval of 0 never ticks), at most `bound`
  // times.
  void Run(FadeOverlay& overlay, int bound = 100000) {
    for (int i = 0; i < bound && !unloaded && !ended; ++i) {
      if (fadeInInterval > 0) {
        overlay.OnFadeInTick();
      } else if (fadeOutInterval > 0) {
        overlay.OnFadeOutTick();
      } else {
        return;
      }
    }
  }
};

std::vector<int> OneCycle() {
  std::vector<int> seq;
  for (int a = 10; a <= 250; a += 10) seq.push_back(a);
  seq.push_back(255);
  for (int a = 245; a >= 5; a -= 10) seq.push_back(a);
  return seq;
}

struct Fixture {
  SaverState state;
  RecordingOverlayView view;
  MemorySurface picture{64, 48};
  MemorySurface display;

  explicit Fixture(int fadeCount, int fadeSpeed = 1) {
    state.fadeCount = static_cast<std::int16_t>(fadeCount);
    state.fadeSpeed = static_cast<std::int16_t>(fadeSpeed);
    state.screenPixelsX = 1024;
    state.screenPixelsY = 768;
    view.state = &state;
  }
};

TEST(FadeOverlay, LoadFitsPlacesAndStartsFadingInWhileHidden) {
  Fixture f(3, 40);
  FadeOverlay overlay(f.state, f.view, true);
  overlay.Load(f.picture, {480, 640}, f.display);
  EXPECT_THAT(f.view.calls,
              ElementsAre("place", "fade-in on 40", "fade-out off", "topmost"));
  EXPECT_EQ(f.view.placement.left, 224);
  EXPECT_EQ(f.view.placement.width, 576);
  EXPECT_EQ(f.display.Width(), 576);
  EXPECT_EQ(f.display.Height(), 768);
  EXPECT_FALSE(f.view.shown);
  EXPECT_TRUE(f.view.opacities.empty());
  EXPECT_EQ(overlay.FadeAlpha(), 0);
}

TEST(FadeOverlay, OneCycleFollowsTheOpacitySequenceExactly) {
  Fixture f(1);
  FadeOverlay overlay(f.state, f.view, true);
  overlay.Load(f.picture, {64, 48}, f.display);
  f.view.Run(overlay);
  std::vector<int> expected = OneCycle();
  expected.push_back(-1000);  // the pause, at opacity 5, and then nothing more
  EXPECT_EQ(f.view.opacities, expected);
  EXPECT_EQ(f.view.opacityAtFirstShow, 10) << "first seen at opacity 10";
  EXPECT_TRUE(f.state.nextPictureDue);
  EXPECT_TRUE(f.view.unloaded);
  EXPECT_FALSE(f.view.ended);
}

TEST(FadeOverlay, RunsFadeCountCyclesWithAPauseAfterEachFadeOut) {
  struct Case {
    int fadeCount;
    int cycles;
  };
  for (const Case& c : {Case{3, 3}, Case{2, 2}, Case{9, 9}, Case{1, 1}, Case{0, 1}, Case{-4, 1}}) {
    Fixture f(c.fadeCount);
    FadeOverlay overlay(f.state, f.view, true);
    overlay.Load(f.picture, {64, 48}, f.display);
    f.view.Run(overlay);
    std::vector<int> expected;
    for (int i = 0; i < c.cycles; ++i) {
      const std::vector<int> one = OneCycle();
      expected.insert(expected.end(), one.begin(), one.end());
      expected.push_back(-1000);
      if (i + 1 < c.cycles) expected.push_back(0);  // back to transparent
    }
    EXPECT_EQ(f.view.opacities, expected) << "FadeCount " << c.fadeCount;
    EXPECT_EQ(f.view.pauses, c.cycles);
    EXPECT_EQ(overlay.FadeCycles(), c.cycles);
    // The flag is set only after the last pause.
    EXPECT_THAT(f.view.dueAtPause, ::testing::Each(false));
    EXPECT_TRUE(f.state.nextPictureDue);
    EXPECT_TRUE(f.view.unloaded);
  }
}

TEST(FadeOverlay, ReadsFadeCountAtTheEndOfEveryFadeOut) {
  Fixture f(5);
  FadeOverlay overlay(f.state, f.view, true);
  overlay.Load(f.picture, {64, 48}, f.display);
  // Run up to the end of the second cycle's fade-out, then lower the count.
  while (overlay.FadeCycles() < 1) f.view.Run(overlay, 1);
  f.state.fadeCount = 2;
  f.view.Run(overlay);
  EXPECT_EQ(overlay.FadeCycles(), 2);
  EXPECT_TRUE(f.state.nextPictureDue);
}

TEST(FadeOverlay, FadeSpeedIsTheTimerInterval) {
  struct Case {
    int fadeSpeed;
    int interval;
  };
  for (const Case& c : {Case{1, 1}, Case{250, 250}, Case{1000, 1000}, Case{0, 0}, Case{-5, 100}}) {
    Fixture f(1, c.fadeSpeed);
    FadeOverlay overlay(f.state, f.view, true);
    overlay.Load(f.picture, {64, 48}, f.display);
    EXPECT_EQ(f.view.fadeInInterval, c.interval) << "FadeSpeed " << c.fadeSpeed;
    f.view.Run(overlay, 26);
    if (c.interval > 0) {
      EXPECT_EQ(f.view.fadeOutInterval, c.interval) << "FadeSpeed " << c.fadeSpeed;
    }
  }
}

TEST(FadeOverlay, FadeSpeedZeroNeverShowsTheOverlayNorAdvances) {
  Fixture f(1, 0);
  FadeOverlay overlay(f.state, f.view, true);
  overlay.Load(f.picture, {64, 48}, f.display);
  f.view.Run(overlay);
  EXPECT_FALSE(f.view.shown);
  EXPECT_FALSE(f.state.nextPictureDue);
}

TEST(FadeOverlay, TicksOfAStoppedTimerChangeNothing) {
  Fixture f(1);
  FadeOverlay overlay(f.state, f.view, true);
  overlay.Load(f.picture, {64, 48}, f.display);
  overlay.OnFadeOutTick();  // fade-out is not running yet
  EXPECT_TRUE(f.view.opacities.empty());
  f.view.Run(overlay);
  ASSERT_TRUE(f.view.unloaded);
  const std::size_t seen = f.view.opacities.size();
  overlay.OnFadeInTick();  // a late tick after the close
  overlay.OnFadeOutTick();
  EXPECT_EQ(f.view.opacities.size(), seen);
}

TEST(FadeOverlay, KeysButtonsAndRealMovesEndTheProgram) {
  enum class Input { kKey, kButton };
  for (Input input : {Input::kKey, Input::kButton}) {
    Fixture f(3);
    FadeOverlay overlay(f.state, f.view, /*mouseMovesEnd=*/false);
    overlay.Load(f.picture, {64, 48}, f.display);
    f.view.Run(overlay, 30);
    input == Input::kKey ? overlay.OnKey() : overlay.OnMouseButton();
    EXPECT_TRUE(f.view.ended);
    const std::size_t seen = f.view.opacities.size();
    overlay.OnFadeOutTick();
    EXPECT_EQ(f.view.opacities.size(), seen) << "nothing runs after the end";
  }
  Fixture f(3);
  FadeOverlay overlay(f.state, f.view, true);
  overlay.Load(f.picture, {64, 48}, f.display);
  overlay.OnMouseMove(100, 100);
  overlay.OnMouseMove(100, 300);
  EXPECT_FALSE(f.view.ended);
  overlay.OnMouseMove(101, 301);
  EXPECT_TRUE(f.view.ended);
}

TEST(FadeOverlay, MovesAreIgnoredWhenStartedWithoutArguments) {
  Fixture f(3);
  FadeOverlay overlay(f.state, f.view, /*mouseMovesEnd=*/false);
  overlay.Load(f.picture, {64, 48}, f.display);
  overlay.OnMouseMove(100, 100);
  overlay.OnMouseMove(400, 300);
  overlay.OnMouseMove(7, 9);
  EXPECT_FALSE(f.view.ended);
}

}  // namespace
}  // namespace glyph
