#include "saver/saver_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "support/fake_pictures.h"
#include "support/fake_random_source.h"
#include "support/fake_text.h"

namespace glyph {
namespace {

using ::testing::ElementsAre;
using testing::FakePictureLoader;
using testing::FakeRandomSource;
using testing::FakeTextService;

using namespace std::chrono_literals;

// One overlay window: its opacities and whether it is open.
class RecordingOverlay : public OverlayView {
 public:
  explicit RecordingOverlay(std::vector<std::string>& calls) : calls_(calls) {}
  MemorySurface display;
  std::vector<int> opacities;
  std::vector<OverlayPlacement> placements;
  bool shown = false, unloaded = false;
  int pauses = 0;

  Surface& Display() override { return display; }
  void Place(const OverlayPlacement& placement) override { placements.push_back(placement); }
  void MakeTopmost() override {}
  void SetOpacity(int alpha) override { opacities.push_back(alpha); }
  void Show() override { shown = true; }
  void PauseBegan(SaverDelay) override { ++pauses; }
  void Unload() override {
    unloaded = true;
    calls_.push_back("overlay closed");
  }
  void EndProgram() override { calls_.push_back("end"); }

 private:
  std::vector<std::string>& calls_;
};

class RecordingSaverView : public SaverView {
 public:
  std::vector<std::string> calls;
  // Whether the art surface held ink when the window was shown.
  bool artInkWhenShown = false;
  const Surface* art = nullptr;
  // Every overlay opened, the last one current; none open when refused.
  std::vector<std::unique_ptr<RecordingOverlay>> overlays;
  bool refuseOverlays = false;

  void ShowTopmost() override {
    calls.push_back("show");
    artInkWhenShown = art && HasInk(*art);
  }
  void ArtChanged() override { calls.push_back("art"); }
  OverlayView* OpenOverlay() override {
    calls.push_back("overlay");
    if (refuseOverlays) return nullptr;
    overlays.push_back(std::make_unique<RecordingOverlay>(calls));
    return overlays.back().get();
  }
  void EndProgram() override { calls.push_back("end"); }

  // One pixel that differs from white is enough, so a surface without pixels has no ink.
  static bool HasInk(const Surface& s) {
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        if (s.Row(y)[x] != ColourToPixel(kWhite)) return true;
      }
    }
    return false;
  }
};

constexpr int kScreenWidth = 120;
constexpr int kScreenHeight = 90;
// The art font's cell; a character inks as many pixels as its code gives
// modulo 7, so different characters have different tones, as in a real font.
constexpr int kCellWidth = 3;
constexpr int kCellHeight = 6;

struct SaverFixture {
  SaverSettings settings;  // FadeSpeed 0: the overlays never fade by themselves
  Catalogue catalogue;
  FakeTextService text{kCellWidth, kCellHeight, [](char16_t c) { return c % 7; }};
  FakePictureLoader pictures;
  FakeRandomSource random;
  MemorySurface original, resized, charScan, art;
  RecordingSaverView view;
  SaverTime now{};

  explicit SaverFixture(std::vector<std::u16string> paths) {
    for (std::u16string& path : paths) catalogue.Append(std::move(path));
    catalogue.BuildShowOrder(0, random);
    view.art = &art;
  }
  SaverScreen Screen(bool mouseMovesEnd = true, PictureLoadAhead* loadAhead = nullptr) {
    return SaverScreen(settings, catalogue, text, pictures, random,
                       SaverSurfaces{original, resized, charScan, art}, view,
                       SaverLook{u"Block", 4, kWhite, kBlack}, mouseMovesEnd, loadAhead);
  }
  // The slide check one second after the last one, and when it converted,
  // the run right after it that opens the overlay.
  void SlideTick(SaverScreen& screen) {
    now += SaverScreen::kSlideInterval;
    screen.Run(now);
    if (screen.CurrentState() == SaverScreen::State::kOverlayDue) screen.Run(now);
  }
  // The current overlay has finished, then the slide check.
  void NextPicture(SaverScreen& screen) {
    screen.FadeFinished();
    SlideTick(screen);
  }
};

bool Due(const SaverScreen& screen) {
  return screen.CurrentState() == SaverScreen::State::kNextPictureDue;
}

class RecordingLoadAhead : public PictureLoadAhead {
 public:
  std::vector<std::u16string> paths;
  int maxWidth = 0, maxHeight = 0;
  // Whether the picture named last is decoded yet; the questions asked.
  bool ready = true;
  std::vector<std::u16string> asked;
  void LoadAhead(const std::u16string& path, int w, int h) override {
    paths.push_back(path);
    maxWidth = w;
    maxHeight = h;
  }
  bool Ready(const std::u16string& path, int w, int h) override {
    asked.push_back(path);
    return ready && path == paths.back() && w == maxWidth && h == maxHeight;
  }
};

TEST(SaverScreen, NamesThePictureThatComesNextAfterEveryConversion) {
  SaverFixture f({u"a.bmp", u"b.bmp", u"c.bmp"});
  f.catalogue.SetShowOrder({3, 1, 2});  // the pass after it is 1, 2, 3 (sequential)
  for (const char16_t* path : {u"a.bmp", u"b.bmp", u"c.bmp"}) f.pictures.pictures[path] = {60, 40};
  RecordingLoadAhead ahead;
  SaverScreen screen = f.Screen(true, &ahead);
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Start(f.now);
  for (int i = 0; i < 3; ++i) f.NextPicture(screen);
  // Shown: c, a, b, then a of the new order; each time the next is named.
  EXPECT_THAT(f.pictures.LoadedPaths(), ElementsAre(u"c.bmp", u"a.bmp", u"b.bmp", u"a.bmp"));
  EXPECT_THAT(ahead.paths, ElementsAre(u"a.bmp", u"b.bmp", u"a.bmp", u"b.bmp"));
  EXPECT_EQ(ahead.maxWidth, kScreenWidth);
  EXPECT_EQ(ahead.maxHeight, kScreenHeight);
}

TEST(SaverScreen, PrintsTheFirstArtBeforeTheWindowIsShown) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.pictures.pictures[u"a.bmp"] = {60, 40, MakeColour(40, 40, 40)};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  EXPECT_EQ(screen.ScreenWidth(), kScreenWidth);
  EXPECT_EQ(screen.ScreenHeight(), kScreenHeight);
  EXPECT_EQ(f.art.Width(), kScreenWidth);
  EXPECT_EQ(f.art.Height(), kScreenHeight);
  EXPECT_EQ(screen.ArtColumns(), kScreenWidth / kCellWidth);
  EXPECT_THAT(f.view.calls, ElementsAre("art"));
  // The slide checks start with the showing: the first one second later.
  EXPECT_EQ(screen.Start(f.now), 1000ms);
  EXPECT_THAT(f.view.calls, ElementsAre("art", "show", "overlay"));
  EXPECT_TRUE(f.view.artInkWhenShown);
  EXPECT_FALSE(Due(screen));
}

TEST(SaverScreen, AsksForThePictureNoLargerThanTheScreenAndKeepsItsNaturalSize) {
  SaverFixture f({u"huge.jpg"});
  f.pictures.pictures[u"huge.jpg"] = {12000, 8000, kBlack, /*reduction=*/8};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  ASSERT_EQ(f.pictures.calls.size(), 1u);
  EXPECT_EQ(f.pictures.calls[0].maxWidth, kScreenWidth);
  EXPECT_EQ(f.pictures.calls[0].maxHeight, kScreenHeight);
  EXPECT_EQ(screen.NaturalSize().width, 12000);
  EXPECT_EQ(screen.NaturalSize().height, 8000);
  // The fake ignores the size limits and only divides by the reduction: 12000 / 8 = 1500, still
  // wider than the screen.
  EXPECT_EQ(screen.Picture().Width(), 1500);
}

TEST(SaverScreen, TheArtHasTheRowsOfTheNaturalSize) {
  SaverFixture f({u"held-small.jpg"});
  // Held much flatter than it is: the rows must follow the natural size.
  f.pictures.pictures[u"held-small.jpg"] = {600, 400, kBlack, 1, /*heldHeight=*/100};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  const std::string& art = screen.Art().ArtText();
  // Line breaks stand only between rows, so there is one row more than there are breaks. Reckoned
  // from the held height, the art would have just 100 / 15 / 2 = 3.3 rows.
  const auto rows = 1 + std::count(art.begin(), art.end(), '\n');
  // 40 columns of 3 x 6 cells: 400 / (600 / 40) / 2 = 13.3 rows.
  EXPECT_EQ(rows, 13);
  // One pixel for each column of characters.
  EXPECT_EQ(screen.Art().Resized().Width(), 40);
}

TEST(SaverScreen, StartsWithTheFirstPictureThatLoads) {
  SaverFixture f({u"gone.bmp", u"broken.gif", u"good.jpg"});
  f.pictures.pictures[u"broken.gif"] = {0, 0};  // zero size
  f.pictures.pictures[u"good.jpg"] = {30, 20};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  // The missing path and the zero size both fail in the fake, which leaves the third entry.
  EXPECT_EQ(screen.Cycle().ShownPosition(), 3);
}

TEST(SaverScreen, NothingLoadableMeansNoSaver) {
  SaverFixture f({u"gone.bmp", u"gone.gif"});
  SaverScreen screen = f.Screen();
  EXPECT_FALSE(screen.Load(kScreenWidth, kScreenHeight));
  EXPECT_TRUE(f.view.calls.empty());
  // Each entry is tried once before Load gives up, and the view hears nothing.
  EXPECT_EQ(f.pictures.calls.size(), 2u);
}

TEST(SaverScreen, TheSlideTimerAdvancesOnlyWhenTheOverlayIsDone) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.pictures.pictures[u"a.bmp"] = {60, 40, kBlack};
  f.pictures.pictures[u"b.bmp"] = {60, 40, kWhite};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Start(f.now);
  f.view.calls.clear();
  f.SlideTick(screen);
  f.SlideTick(screen);
  EXPECT_TRUE(f.view.calls.empty());
  EXPECT_EQ(f.pictures.calls.size(), 1u);

  f.NextPicture(screen);
  EXPECT_FALSE(Due(screen));
  EXPECT_THAT(f.view.calls, ElementsAre("art", "overlay"));
  EXPECT_EQ(screen.Cycle().ShownPosition(), 2);
  EXPECT_EQ(f.pictures.LoadedPaths().back(), u"b.bmp");
}

TEST(SaverScreen, KeepsTheLastArtWhilePicturesCannotBeReadAndRetriesEachTick) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.pictures.pictures[u"a.bmp"] = {60, 40, MakeColour(90, 90, 90)};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Start(f.now);
  const std::vector<Pixel> before(f.art.Pixels(), f.art.Pixels() + f.art.Width() * f.art.Height());

  f.pictures.pictures.clear();  // the folder is gone
  f.view.calls.clear();
  screen.FadeFinished();
  const std::size_t loadsBefore = f.pictures.calls.size();
  f.SlideTick(screen);
  const std::size_t loadsPerTick = f.pictures.calls.size() - loadsBefore;
  EXPECT_EQ(loadsPerTick, 2u) << "one try per catalogue entry";
  EXPECT_TRUE(f.view.calls.empty()) << "no new art, no overlay";
  EXPECT_TRUE(Due(screen)) << "the next tick tries again";
  EXPECT_EQ(std::vector<Pixel>(f.art.Pixels(), f.art.Pixels() + f.art.Width() * f.art.Height()),
            before);

  f.SlideTick(screen);
  EXPECT_EQ(f.pictures.calls.size() - loadsBefore, 2 * loadsPerTick);

  f.pictures.pictures[u"b.bmp"] = {60, 40, kWhite};  // back again
  f.SlideTick(screen);
  EXPECT_THAT(f.view.calls, ElementsAre("art", "overlay"));
  EXPECT_FALSE(Due(screen));

  // Exit input still works throughout.
  screen.OnKey();
  EXPECT_EQ(f.view.calls.back(), "end");
}

TEST(SaverScreen, ExitInput) {
  enum class Input { kKey, kButton, kDiagonalMove, kStraightMove };
  struct Case {
    Input input;
    bool mouseMovesEnd;
    bool ends;
  };
  const Case cases[] = {
      {Input::kKey, true, true},           {Input::kKey, false, true},
      {Input::kButton, true, true},        {Input::kButton, false, true},
      {Input::kDiagonalMove, true, true},  {Input::kDiagonalMove, false, false},
      {Input::kStraightMove, true, false}, {Input::kStraightMove, false, false},
  };
  for (const Case& c : cases) {
    SaverFixture f({u"a.bmp"});
    f.pictures.pictures[u"a.bmp"] = {60, 40};
    SaverScreen screen = f.Screen(c.mouseMovesEnd);
    ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
    screen.Start(f.now);
    f.view.calls.clear();
    screen.OnMouseMove(50, 50);  // the first move only records
    switch (c.input) {
      case Input::kKey: screen.OnKey(); break;
      case Input::kButton: screen.OnMouseButton(); break;
      case Input::kDiagonalMove: screen.OnMouseMove(60, 70); break;
      case Input::kStraightMove: screen.OnMouseMove(50, 80); break;
    }
    EXPECT_EQ(!f.view.calls.empty() && f.view.calls.back() == "end", c.ends)
        << static_cast<int>(c.input) << " moves " << c.mouseMovesEnd;
    EXPECT_EQ(screen.Ended(), c.ends);
    if (c.ends) {
      // Ending closes everything: later ticks do nothing.
      screen.FadeFinished();
      f.SlideTick(screen);
      EXPECT_EQ(f.view.calls.size(), 1u);
      EXPECT_EQ(screen.Run(f.now + 1h), kNeverDue);
    }
  }
}

// The whole saver driven as a program drives it: run at `now`, wait the
// delay it returns, run again. With FadeSpeed 10 and FadeCount 2 the first
// overlay takes 2 x 52 steps of 10 ms and two pauses of one second; the
// slide check after that converts the next picture, whose overlay opens
// at the run right after the conversion.
TEST(SaverScreen, OneEntryPointRunsFadesPausesAndSlides) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.settings.fadeCount = 2;
  f.settings.fadeSpeed = 10;
  f.pictures.pictures[u"a.bmp"] = {60, 40};
  f.pictures.pictures[u"b.bmp"] = {60, 40};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  const SaverTime start = f.now;
  SaverDelay delay = screen.Start(start);
  EXPECT_EQ(delay, 10ms) << "the first fade-in step";
  SaverTime finished{};
  int runs = 0;
  while (f.view.overlays.size() < 2 && runs++ < 1000) {
    ASSERT_NE(delay, kNeverDue);
    f.now += delay;
    delay = screen.Run(f.now);
    if (finished == SaverTime{} && Due(screen)) finished = f.now;
  }
  ASSERT_EQ(f.view.overlays.size(), 2u);
  const RecordingOverlay& first = *f.view.overlays[0];
  EXPECT_EQ(first.pauses, 2);
  EXPECT_TRUE(first.unloaded);
  EXPECT_EQ(first.opacities.size(), 2u * 51 + 1) << "two cycles and the 0 between them";
  // 52 steps, the pause, the next fade-in right after it, 51 more steps,
  // the last pause.
  EXPECT_EQ(finished, start + 520ms + 1000ms + 510ms + 1000ms);
  // The slide checks come every second from the start: the one after the
  // overlay has finished converts.
  EXPECT_EQ(f.now, start + 4000ms) << "the first check after 3030 ms";
  EXPECT_EQ(f.pictures.LoadedPaths().back(), u"b.bmp");
  EXPECT_EQ(screen.CurrentState(), SaverScreen::State::kShowing);
  EXPECT_EQ(delay, 10ms) << "the new overlay's first step";
}

TEST(SaverScreen, TheDelayIsTheEarliestDeadline) {
  SaverFixture f({u"a.bmp"});
  f.settings.fadeCount = 1;
  f.settings.fadeSpeed = 300;
  f.pictures.pictures[u"a.bmp"] = {60, 40};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  EXPECT_EQ(screen.Start(f.now), 300ms);
  EXPECT_EQ(screen.Run(f.now + 100ms), 200ms) << "nothing due yet";
  EXPECT_TRUE(f.view.overlays[0]->opacities.empty());
  EXPECT_EQ(screen.Run(f.now + 300ms), 300ms) << "a step, then the next step and the check";
  EXPECT_EQ(screen.Run(f.now + 600ms), 300ms);
  EXPECT_EQ(screen.Run(f.now + 900ms), 100ms) << "the slide check comes first";
  EXPECT_EQ(f.view.overlays[0]->opacities, (std::vector<int>{10, 20, 30}));
}

TEST(SaverScreen, FadeSpeedZeroOnlyChecksForTheSlide) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.settings.fadeSpeed = 0;
  f.pictures.pictures[u"a.bmp"] = {60, 40};
  f.pictures.pictures[u"b.bmp"] = {60, 40};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  EXPECT_EQ(screen.Start(f.now), 1000ms);
  for (int i = 0; i < 5; ++i) f.SlideTick(screen);
  EXPECT_FALSE(f.view.overlays[0]->shown);
  EXPECT_EQ(f.pictures.calls.size(), 1u) << "the first art stays";
}

TEST(SaverScreen, AnOverlayThatCannotOpenMovesOnAtTheNextSlide) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.pictures.pictures[u"a.bmp"] = {60, 40};
  f.pictures.pictures[u"b.bmp"] = {60, 40};
  f.view.refuseOverlays = true;
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Start(f.now);
  EXPECT_TRUE(Due(screen));
  f.SlideTick(screen);
  EXPECT_EQ(f.pictures.LoadedPaths().back(), u"b.bmp");
}

TEST(SaverScreen, ExitInputOverTheOverlayEndsTheSaver) {
  SaverFixture f({u"a.bmp"});
  f.settings.fadeSpeed = 10;
  f.pictures.pictures[u"a.bmp"] = {60, 40};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Start(f.now);
  screen.OnOverlayMouseMove(5, 5);
  EXPECT_FALSE(screen.Ended()) << "the overlay's first move only records";
  screen.OnOverlayKey();
  EXPECT_TRUE(screen.Ended());
  EXPECT_EQ(f.view.calls.back(), "end");
  EXPECT_EQ(screen.Run(f.now + 1h), kNeverDue);
}

// A new window size lays the art out again and refits the fading picture,
// while the fade goes on from where it was and the order stays.
TEST(SaverScreen, AResizeMidFadeLaysOutAgainAndTheFadeGoesOn) {
  SaverFixture f({u"a.bmp", u"b.bmp", u"c.bmp"});
  f.settings.fadeCount = 1;
  f.settings.fadeSpeed = 10;
  for (const char16_t* path : {u"a.bmp", u"b.bmp", u"c.bmp"}) {
    f.pictures.pictures[path] = {60, 40, MakeColour(90, 90, 90)};
  }
  RecordingLoadAhead ahead;
  SaverScreen screen = f.Screen(true, &ahead);
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  SaverDelay delay = screen.Start(f.now);
  for (int step = 0; step < 10; ++step) {
    f.now += delay;
    delay = screen.Run(f.now);
  }
  ASSERT_EQ(f.view.overlays.size(), 1u);
  RecordingOverlay& overlay = *f.view.overlays[0];
  ASSERT_EQ(overlay.opacities.back(), 100);
  EXPECT_EQ(overlay.display.Width(), 120) << "60 x 40 spans the 120 pixels";
  f.view.calls.clear();

  constexpr int kWider = 180, kTaller = 150;
  const SaverTime resizedAt = f.now + 4ms;
  EXPECT_EQ(screen.Resize(kWider, kTaller, resizedAt), 6ms) << "the next step keeps its time";
  EXPECT_EQ(screen.ScreenWidth(), kWider);
  EXPECT_EQ(f.art.Width(), kWider);
  EXPECT_EQ(f.art.Height(), kTaller);
  EXPECT_EQ(screen.ArtColumns(), kWider / kCellWidth);
  EXPECT_EQ(screen.Art().Resized().Width(), kWider / kCellWidth) << "the art printed anew";
  EXPECT_TRUE(RecordingSaverView::HasInk(f.art));
  EXPECT_THAT(f.view.calls, ElementsAre("art")) << "no overlay opened again";
  EXPECT_EQ(f.pictures.calls.size(), 1u) << "the picture held is not read again";
  // Refitted: 180 x 120, centred on the new screen.
  ASSERT_EQ(overlay.placements.size(), 2u);
  EXPECT_EQ(overlay.placements.back().width, 180);
  EXPECT_EQ(overlay.placements.back().height, 120);
  EXPECT_EQ(overlay.placements.back().top, 15);
  EXPECT_EQ(overlay.display.Width(), 180);
  EXPECT_EQ(overlay.display.Height(), 120);
  // The picture prepared ahead is asked for at the new size.
  EXPECT_EQ(ahead.paths.back(), u"b.bmp");
  EXPECT_EQ(ahead.maxWidth, kWider);
  EXPECT_EQ(ahead.maxHeight, kTaller);

  delay = 6ms;
  while (f.view.overlays.size() < 2 && delay != kNeverDue) {
    f.now += delay;
    delay = screen.Run(f.now);
  }
  std::vector<int> cycle;
  for (int a = 10; a <= 250; a += 10) cycle.push_back(a);
  cycle.push_back(255);
  for (int a = 245; a >= 5; a -= 10) cycle.push_back(a);
  EXPECT_EQ(overlay.opacities, cycle) << "one cycle, not started over";
  // The next picture is the next of the order, asked for at the new size.
  ASSERT_EQ(f.view.overlays.size(), 2u);
  EXPECT_THAT(f.pictures.LoadedPaths(), ElementsAre(u"a.bmp", u"b.bmp"));
  EXPECT_EQ(f.pictures.calls.back().maxWidth, kWider);
  EXPECT_EQ(f.view.overlays[1]->display.Width(), 180);
  f.NextPicture(screen);
  EXPECT_EQ(f.pictures.LoadedPaths().back(), u"c.bmp");
}

// A resize while the next picture is due, or before the first overlay has
// opened, lays the art out again; the slide that follows is as without it.
TEST(SaverScreen, AResizeBetweenOverlaysLaysOutTheArtAndTheSlideFollows) {
  for (const bool started : {false, true}) {
    SCOPED_TRACE(started ? "next picture due" : "before the start");
    SaverFixture f({u"a.bmp", u"b.bmp"});
    f.pictures.pictures[u"a.bmp"] = {60, 40};
    f.pictures.pictures[u"b.bmp"] = {60, 40};
    SaverScreen screen = f.Screen();
    ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
    if (started) {
      screen.Start(f.now);
      screen.FadeFinished();
    }
    screen.Resize(60, 45, f.now);
    EXPECT_EQ(screen.ArtColumns(), 20);
    EXPECT_EQ(screen.Art().Resized().Width(), 20);
    EXPECT_EQ(f.art.Width(), 60);
    if (!started) screen.Start(f.now);
    ASSERT_FALSE(f.view.overlays.empty());
    EXPECT_EQ(f.view.overlays.back()->display.Width(), started ? 120 : 60);
    if (!started) screen.FadeFinished();
    f.SlideTick(screen);
    EXPECT_EQ(f.pictures.LoadedPaths().back(), u"b.bmp");
    EXPECT_EQ(f.pictures.calls.back().maxWidth, 60);
    EXPECT_EQ(f.view.overlays.back()->display.Width(), 60);
  }
}

// While the next picture is still being decoded ahead, a saver that must
// not wait leaves it due and tries again shortly; one that may wait
// converts at once (its loader waits for the decode).
TEST(SaverScreen, ASlideDefersWhileTheNextPictureIsDecodedOnlyWhenToldTo) {
  for (const auto wait : {SaverScreen::SlideWait::kDeferUntilReady,
                          SaverScreen::SlideWait::kWaitForPicture}) {
    const bool defers = wait == SaverScreen::SlideWait::kDeferUntilReady;
    SCOPED_TRACE(defers ? "defers" : "waits");
    SaverFixture f({u"a.bmp", u"b.bmp"});
    f.pictures.pictures[u"a.bmp"] = {60, 40};
    f.pictures.pictures[u"b.bmp"] = {60, 40};
    RecordingLoadAhead ahead;
    SaverScreen screen(f.settings, f.catalogue, f.text, f.pictures, f.random,
                       SaverSurfaces{f.original, f.resized, f.charScan, f.art}, f.view,
                       SaverLook{u"Block", 4, kWhite, kBlack}, true, &ahead, wait);
    ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
    screen.Start(f.now);
    screen.FadeFinished();
    ahead.ready = false;
    f.now += SaverScreen::kSlideInterval;
    const SaverDelay delay = screen.Run(f.now);
    if (!defers) {
      EXPECT_TRUE(ahead.asked.empty());
      EXPECT_EQ(screen.CurrentState(), SaverScreen::State::kOverlayDue);
      EXPECT_EQ(f.pictures.LoadedPaths().back(), u"b.bmp");
      continue;
    }
    EXPECT_THAT(ahead.asked, ElementsAre(u"b.bmp"));
    EXPECT_TRUE(Due(screen));
    EXPECT_TRUE(screen.WaitingForPicture());
    EXPECT_EQ(delay, SaverScreen::kReadyRetry);
    EXPECT_EQ(f.pictures.calls.size(), 1u) << "nothing loaded meanwhile";
    // Run at the very deadline, the retry is made and the next one set:
    // a retry left for later would be due at once, again and again.
    f.now += delay;
    EXPECT_EQ(screen.Run(f.now), SaverScreen::kReadyRetry);
    EXPECT_THAT(ahead.asked, ElementsAre(u"b.bmp", u"b.bmp"));
    EXPECT_TRUE(Due(screen)) << "still decoding";
    ahead.ready = true;
    f.now += SaverScreen::kReadyRetry;
    screen.Run(f.now);
    EXPECT_EQ(screen.CurrentState(), SaverScreen::State::kOverlayDue);
    EXPECT_FALSE(screen.WaitingForPicture());
    EXPECT_EQ(f.pictures.LoadedPaths().back(), u"b.bmp");
    // The slide checks keep their second: the next one is at 2000 ms.
    screen.Run(f.now);
    screen.FadeFinished();
    EXPECT_EQ(screen.Run(f.now), SaverScreen::kSlideInterval - 2 * SaverScreen::kReadyRetry);
  }
}

}  // namespace
}  // namespace glyph
