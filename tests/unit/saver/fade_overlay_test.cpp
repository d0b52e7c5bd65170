#include "saver/fade_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "base/memory_surface.h"

namespace glyph {
namespace {

using ::testing::ElementsAre;

using namespace std::chrono_literals;

// Records what the overlay asks of its window, hears when it is done, and
// drives its clock: Run() moves the time to each deadline the overlay
// names and runs it there, until the overlay has nothing more to do or has
// finished.
class RecordingOverlayView : public OverlayView, public FadeListener {
 public:
  std::vector<std::string> calls;
  std::vector<int> opacities;
  OverlayPlacement placement;
  MemorySurface display;
  bool shown = false;
  bool unloaded = false, ended = false;
  bool nextPictureDue = false;
  int pauses = 0;
  int opacityAtFirstShow = -1;
  std::vector<int> opacityAtPause;
  std::vector<bool> dueAtPause;
  std::vector<SaverTime> pauseStarts;
  SaverTime now{};
  std::vector<SaverTime> stepTimes;  // when each opacity was set
  SaverDelay expectedPause = 1000ms;
  SaverTime finishedAt{};

  Surface& Display() override { return display; }
  void Place(const OverlayPlacement& p) override {
    placement = p;
    calls.push_back("place");
  }
  void MakeTopmost() override { calls.push_back("topmost"); }
  void SetOpacity(int alpha) override {
    opacities.push_back(alpha);
    stepTimes.push_back(now);
  }
  void Show() override {
    if (!shown) opacityAtFirstShow = opacities.empty() ? -1 : opacities.back();
    shown = true;
  }
  void PauseBegan(SaverDelay length) override {
    EXPECT_EQ(length, expectedPause);
    ++pauses;
    opacityAtPause.push_back(opacities.empty() ? -1 : opacities.back());
    dueAtPause.push_back(nextPictureDue);
    pauseStarts.push_back(now);
    opacities.push_back(-1000);  // marks the pause in the sequence
    stepTimes.push_back(now);
  }
  void Unload() override { unloaded = true; }
  void EndProgram() override { ended = true; }
  void FadeFinished() override {
    nextPictureDue = true;
    finishedAt = now;
  }

  // Runs the overlay at each deadline it names, at most `bound` times.
  void Run(FadeOverlay& overlay, int bound = 100000) {
    for (int i = 0; i < bound && !unloaded && !ended; ++i) {
      const std::optional<SaverTime> next = overlay.NextDeadline();
      if (!next) return;
      now = *next;
      overlay.Run(now);
    }
  }
};

// The expected opacities of one fade: 25 steps from 10 to 250, then 255, as another 10 would pass
// the top, then 25 steps down from 245 to 5. That makes 51 values; the pause is not included.
std::vector<int> OneCycle() {
  std::vector<int> seq;
  for (int a = 10; a <= 250; a += 10) seq.push_back(a);
  seq.push_back(255);
  for (int a = 245; a >= 5; a -= 10) seq.push_back(a);
  return seq;
}

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

struct Fixture {
  SaverSettings settings;
  RecordingOverlayView view;
  MemorySurface picture{64, 48};
  MemorySurface& display = view.display;

  explicit Fixture(int fadeCount, int fadeSpeed = 1) {
    settings.fadeCount = static_cast<std::int16_t>(fadeCount);
    settings.fadeSpeed = static_cast<std::int16_t>(fadeSpeed);
  }
  FadeOverlay Overlay(bool mouseMovesEnd = true) {
    return FadeOverlay(settings, view, view, mouseMovesEnd);
  }
  void Load(FadeOverlay& overlay, PictureSize natural) {
    overlay.Load(picture, natural, kScreenWidth, kScreenHeight, display, view.now);
  }
};

TEST(FadeOverlay, LoadFitsPlacesAndStartsFadingInWhileHidden) {
  Fixture f(3, 40);
  FadeOverlay overlay = f.Overlay();
  f.Load(overlay, {480, 640});
  EXPECT_THAT(f.view.calls, ElementsAre("place", "topmost"));
  // Fading in, its first step one interval (FadeSpeed 40) after the load.
  EXPECT_EQ(overlay.CurrentPhase(), FadeOverlay::Phase::kFadingIn);
  EXPECT_EQ(overlay.NextDeadline(), f.view.now + 40ms);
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
  FadeOverlay overlay = f.Overlay();
  f.Load(overlay, {64, 48});
  f.view.Run(overlay);
  std::vector<int> expected = OneCycle();
  expected.push_back(-1000);  // the pause, at opacity 5, and then nothing more
  EXPECT_EQ(f.view.opacities, expected);
  EXPECT_EQ(f.view.opacityAtFirstShow, 10) << "first seen at opacity 10";
  EXPECT_TRUE(f.view.nextPictureDue);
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
    FadeOverlay overlay = f.Overlay();
    f.Load(overlay, {64, 48});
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
    EXPECT_TRUE(f.view.nextPictureDue);
    EXPECT_TRUE(f.view.unloaded);
  }
}

TEST(FadeOverlay, ReadsFadeCountAtTheEndOfEveryFadeOut) {
  Fixture f(5);
  FadeOverlay overlay = f.Overlay();
  f.Load(overlay, {64, 48});
  // Run up to the end of the second cycle's fade-out, then lower the count.
  while (overlay.FadeCycles() < 1) f.view.Run(overlay, 1);
  f.settings.fadeCount = 2;
  f.view.Run(overlay);
  EXPECT_EQ(overlay.FadeCycles(), 2);
  EXPECT_TRUE(f.view.nextPictureDue);
}

TEST(FadeOverlay, FadeSpeedIsTheTimerInterval) {
  struct Case {
    int fadeSpeed;
    int interval;
  };
  for (const Case& c : {Case{1, 1}, Case{250, 250}, Case{1000, 1000}, Case{0, 0}, Case{-5, 100}}) {
    Fixture f(1, c.fadeSpeed);
    FadeOverlay overlay = f.Overlay();
    f.Load(overlay, {64, 48});
    EXPECT_EQ(FadeOverlay::IntervalFor(static_cast<std::int16_t>(c.fadeSpeed)), c.interval);
    const SaverTime loaded = f.view.now;
    if (c.interval == 0) {
      EXPECT_EQ(overlay.NextDeadline(), std::nullopt) << "FadeSpeed 0 never steps";
      continue;
    }
    EXPECT_EQ(overlay.NextDeadline(), loaded + SaverDelay(c.interval)) << "FadeSpeed " << c.fadeSpeed;
    f.view.Run(overlay, 26);
    // Fading out now, its first step one interval after the switch.
    ASSERT_EQ(overlay.CurrentPhase(), FadeOverlay::Phase::kFadingOut);
    EXPECT_EQ(overlay.NextDeadline(), f.view.now + SaverDelay(c.interval))
        << "FadeSpeed " << c.fadeSpeed;
    EXPECT_EQ(f.view.now, loaded + 26 * SaverDelay(c.interval));
  }
}

TEST(FadeOverlay, FadeSpeedZeroNeverShowsTheOverlayNorAdvances) {
  Fixture f(1, 0);
  FadeOverlay overlay = f.Overlay();
  f.Load(overlay, {64, 48});
  f.view.Run(overlay);
  EXPECT_FALSE(f.view.shown);
  EXPECT_FALSE(f.view.nextPictureDue);
}

TEST(FadeOverlay, TicksOfAStoppedTimerChangeNothing) {
  Fixture f(1);
  FadeOverlay overlay = f.Overlay();
  f.Load(overlay, {64, 48});
  overlay.Run(f.view.now);  // the first step is not due yet
  overlay.Run(f.view.now + 999us);
  EXPECT_TRUE(f.view.opacities.empty());
  f.view.Run(overlay);
  ASSERT_TRUE(f.view.unloaded);
  const std::size_t seen = f.view.opacities.size();
  overlay.Run(f.view.now + 1h);  // a late run after the close
  EXPECT_EQ(f.view.opacities.size(), seen);
  EXPECT_EQ(overlay.NextDeadline(), std::nullopt);
}

// The pause is a deadline of its own: nothing runs before it has passed,
// and the fade-in steps, restarted at the switch, follow it at once when
// their interval is shorter than the pause.
TEST(FadeOverlay, ThePauseLastsOneSecondAndTheNextFadeInFollowsIt) {
  struct Case {
    int fadeSpeed;
    SaverDelay firstFadeInAfterPause;  // from the pause's start
  };
  for (const Case& c : {Case{1, 1000ms}, Case{250, 1000ms}, Case{1000, 1000ms},
                        Case{1500, 1500ms}}) {
    Fixture f(2, c.fadeSpeed);
    FadeOverlay overlay = f.Overlay();
    f.Load(overlay, {64, 48});
    while (f.view.pauses == 0) f.view.Run(overlay, 1);
    const SaverTime pauseStart = f.view.pauseStarts.front();
    ASSERT_EQ(overlay.CurrentPhase(), FadeOverlay::Phase::kPausing);
    EXPECT_EQ(overlay.NextDeadline(), pauseStart + 1000ms);
    const std::size_t seen = f.view.opacities.size();
    overlay.Run(pauseStart + 999ms);
    EXPECT_EQ(f.view.opacities.size(), seen) << "still paused";
    f.view.Run(overlay, 1);  // the pause ends: back to transparent
    ASSERT_GT(f.view.opacities.size(), seen);
    EXPECT_EQ(f.view.opacities[seen], 0);
    EXPECT_EQ(f.view.stepTimes[seen], pauseStart + 1000ms);
    while (f.view.opacities.back() != 10) f.view.Run(overlay, 1);
    EXPECT_EQ(f.view.stepTimes.back(), pauseStart + c.firstFadeInAfterPause)
        << "FadeSpeed " << c.fadeSpeed;
  }
}

// A program that gives each picture a time of its own sets the pause: the
// overlay then lasts FadeCount pauses and 51 x FadeCount + 1 intervals
// (the first cycle's steps from the load, each later one's right after the
// pause before it), for any pause of at least one interval.
TEST(FadeOverlay, AProgramsOwnPauseMakesTheOverlayLastItsCyclesAndPauses) {
  struct Case {
    int fadeCount, fadeSpeed;
    SaverDelay pause;
  };
  for (const Case& c : {Case{3, 10, 400ms}, Case{1, 10, 4000ms}, Case{2, 40, 40ms}}) {
    Fixture f(c.fadeCount, c.fadeSpeed);
    f.view.expectedPause = c.pause;
    FadeOverlay overlay(f.settings, f.view, f.view, true, c.pause);
    const SaverTime loaded = f.view.now;
    f.Load(overlay, {64, 48});
    f.view.Run(overlay);
    ASSERT_TRUE(f.view.nextPictureDue);
    EXPECT_EQ(f.view.pauses, c.fadeCount);
    EXPECT_EQ(f.view.finishedAt - loaded,
              c.fadeCount * c.pause + (51 * c.fadeCount + 1) * SaverDelay(c.fadeSpeed))
        << "FadeCount " << c.fadeCount << ", FadeSpeed " << c.fadeSpeed;
  }
}

// A run that comes late (the system's timer is coarse, a conversion held
// the thread) does one step, not one per missed interval, and the steps
// keep their phase.
TEST(FadeOverlay, ALateRunStepsOnceAndKeepsThePhase) {
  Fixture f(1, 10);
  FadeOverlay overlay = f.Overlay();
  f.Load(overlay, {64, 48});
  const SaverTime loaded = f.view.now;
  overlay.Run(loaded + 35ms);
  EXPECT_EQ(f.view.opacities, (std::vector<int>{10}));
  EXPECT_EQ(overlay.NextDeadline(), loaded + 40ms);
  overlay.Run(loaded + 40ms);
  EXPECT_EQ(f.view.opacities, (std::vector<int>{10, 20}));
  EXPECT_EQ(overlay.NextDeadline(), loaded + 50ms);
}

TEST(FadeOverlay, KeysButtonsAndRealMovesEndTheProgram) {
  enum class Input { kKey, kButton };
  for (Input input : {Input::kKey, Input::kButton}) {
    Fixture f(3);
    FadeOverlay overlay = f.Overlay(/*mouseMovesEnd=*/false);
    f.Load(overlay, {64, 48});
    f.view.Run(overlay, 30);
    input == Input::kKey ? overlay.OnKey() : overlay.OnMouseButton();
    EXPECT_TRUE(f.view.ended);
    const std::size_t seen = f.view.opacities.size();
    overlay.Run(f.view.now + 1h);
    EXPECT_EQ(f.view.opacities.size(), seen) << "nothing runs after the end";
    EXPECT_EQ(overlay.NextDeadline(), std::nullopt);
  }
  Fixture f(3);
  FadeOverlay overlay = f.Overlay();
  f.Load(overlay, {64, 48});
  overlay.OnMouseMove(100, 100);
  overlay.OnMouseMove(100, 300);
  EXPECT_FALSE(f.view.ended);
  overlay.OnMouseMove(101, 301);
  EXPECT_TRUE(f.view.ended);
}

TEST(FadeOverlay, MovesAreIgnoredWhenStartedWithoutArguments) {
  Fixture f(3);
  FadeOverlay overlay = f.Overlay(/*mouseMovesEnd=*/false);
  f.Load(overlay, {64, 48});
  overlay.OnMouseMove(100, 100);
  overlay.OnMouseMove(400, 300);
  overlay.OnMouseMove(7, 9);
  EXPECT_FALSE(f.view.ended);
}

}  // namespace
}  // namespace glyph
