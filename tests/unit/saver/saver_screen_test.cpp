#include "saver/saver_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "unit/saver/saver_fakes.h"

namespace glyph {
namespace {

using ::testing::ElementsAre;
using testing::BlockFont;
using testing::BlockTextService;
using testing::CountingRandom;
using testing::FakePictureLoader;

class RecordingSaverView : public SaverView {
 public:
  std::vector<std::string> calls;
  // Whether the art surface held ink when the window was shown.
  bool artInkWhenShown = false;
  const Surface* art = nullptr;

  void ShowTopmost() override {
    calls.push_back("show");
    artInkWhenShown = art && HasInk(*art);
  }
  void ArtChanged() override { calls.push_back("art"); }
  void LoadOverlay() override { calls.push_back("overlay"); }
  void StartSlideTimer() override { calls.push_back("timer"); }
  void EndProgram() override { calls.push_back("end"); }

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

struct SaverFixture {
  SaverState state;
  BlockTextService text;
  FakePictureLoader pictures;
  CountingRandom random;
  MemorySurface original, resized, charScan, art;
  RecordingSaverView view;

  explicit SaverFixture(std::vector<std::u16string> paths) {
    state.pictureCount = static_cast<std::int16_t>(paths.size());
    state.picturePaths = std::move(paths);
    for (int i = 1; i <= state.pictureCount; ++i) state.showOrder.push_back(static_cast<std::int16_t>(i));
    view.art = &art;
  }
  SaverScreen Screen(bool mouseMovesEnd = true, PictureLoadAhead* loadAhead = nullptr) {
    return SaverScreen(state, text, pictures, random,
                       SaverSurfaces{original, resized, charScan, art}, view, mouseMovesEnd,
                       kWhite, kBlack, loadAhead);
  }
};

class RecordingLoadAhead : public PictureLoadAhead {
 public:
  std::vector<std::u16string> paths;
  int maxWidth = 0, maxHeight = 0;
  void LoadAhead(const std::u16string& path, int w, int h) override {
    paths.push_back(path);
    maxWidth = w;
    maxHeight = h;
  }
};

TEST(SaverScreen, NamesThePictureThatComesNextAfterEveryConversion) {
  SaverFixture f({u"a.bmp", u"b.bmp", u"c.bmp"});
  f.state.showOrder = {3, 1, 2};  // the pass after it is 1, 2, 3 (sequential)
  for (const char16_t* path : {u"a.bmp", u"b.bmp", u"c.bmp"}) f.pictures.pictures[path] = {60, 40};
  RecordingLoadAhead ahead;
  SaverScreen screen = f.Screen(true, &ahead);
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Show();
  for (int i = 0; i < 3; ++i) {
    f.state.nextPictureDue = true;
    screen.OnSlideTimer();
  }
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
  EXPECT_EQ(f.state.screenPixelsX, kScreenWidth);
  EXPECT_EQ(f.state.screenPixelsY, kScreenHeight);
  EXPECT_EQ(f.art.Width(), kScreenWidth);
  EXPECT_EQ(f.art.Height(), kScreenHeight);
  EXPECT_EQ(screen.ArtColumns(), kScreenWidth / BlockFont::kCellWidth);
  EXPECT_THAT(f.view.calls, ElementsAre("art"));
  screen.Show();
  EXPECT_THAT(f.view.calls, ElementsAre("art", "show", "overlay", "timer"));
  EXPECT_TRUE(f.view.artInkWhenShown);
  EXPECT_FALSE(f.state.nextPictureDue);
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
  EXPECT_EQ(screen.Picture().Width(), 1500);
}

TEST(SaverScreen, TheArtHasTheRowsOfTheNaturalSize) {
  SaverFixture f({u"held-small.jpg"});
  // Held much flatter than it is: the rows must follow the natural size.
  f.pictures.pictures[u"held-small.jpg"] = {600, 400, kBlack, 1, /*heldHeight=*/100};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  const std::string& art = screen.Art().ArtText();
  const auto rows = 1 + std::count(art.begin(), art.end(), '\n');
  // 40 columns of 3 x 6 cells: 400 / (600 / 40) / 2 = 13.3 rows.
  EXPECT_EQ(rows, 13);
  EXPECT_EQ(screen.Art().Resized().Width(), 40);
}

TEST(SaverScreen, StartsWithTheFirstPictureThatLoads) {
  SaverFixture f({u"gone.bmp", u"broken.gif", u"good.jpg"});
  f.pictures.pictures[u"broken.gif"] = {0, 0};  // zero size
  f.pictures.pictures[u"good.jpg"] = {30, 20};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  EXPECT_EQ(screen.Cycle().ShownPosition(), 3);
}

TEST(SaverScreen, NothingLoadableMeansNoSaver) {
  SaverFixture f({u"gone.bmp", u"gone.gif"});
  SaverScreen screen = f.Screen();
  EXPECT_FALSE(screen.Load(kScreenWidth, kScreenHeight));
  EXPECT_TRUE(f.view.calls.empty());
  EXPECT_EQ(f.pictures.calls.size(), 2u);
}

TEST(SaverScreen, TheSlideTimerAdvancesOnlyWhenTheOverlayIsDone) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.pictures.pictures[u"a.bmp"] = {60, 40, kBlack};
  f.pictures.pictures[u"b.bmp"] = {60, 40, kWhite};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Show();
  f.view.calls.clear();
  screen.OnSlideTimer();
  screen.OnSlideTimer();
  EXPECT_TRUE(f.view.calls.empty());
  EXPECT_EQ(f.pictures.calls.size(), 1u);

  f.state.nextPictureDue = true;
  screen.OnSlideTimer();
  EXPECT_FALSE(f.state.nextPictureDue);
  EXPECT_THAT(f.view.calls, ElementsAre("art", "overlay"));
  EXPECT_EQ(screen.Cycle().ShownPosition(), 2);
  EXPECT_EQ(f.pictures.LoadedPaths().back(), u"b.bmp");
}

TEST(SaverScreen, KeepsTheLastArtWhilePicturesCannotBeReadAndRetriesEachTick) {
  SaverFixture f({u"a.bmp", u"b.bmp"});
  f.pictures.pictures[u"a.bmp"] = {60, 40, MakeColour(90, 90, 90)};
  SaverScreen screen = f.Screen();
  ASSERT_TRUE(screen.Load(kScreenWidth, kScreenHeight));
  screen.Show();
  const std::vector<Pixel> before(f.art.Pixels(), f.art.Pixels() + f.art.Width() * f.art.Height());

  f.pictures.pictures.clear();  // the folder is gone
  f.view.calls.clear();
  f.state.nextPictureDue = true;
  const std::size_t loadsBefore = f.pictures.calls.size();
  screen.OnSlideTimer();
  const std::size_t loadsPerTick = f.pictures.calls.size() - loadsBefore;
  EXPECT_EQ(loadsPerTick, 2u) << "one try per catalogue entry";
  EXPECT_TRUE(f.view.calls.empty()) << "no new art, no overlay";
  EXPECT_TRUE(f.state.nextPictureDue) << "the next tick tries again";
  EXPECT_EQ(std::vector<Pixel>(f.art.Pixels(), f.art.Pixels() + f.art.Width() * f.art.Height()),
            before);

  screen.OnSlideTimer();
  EXPECT_EQ(f.pictures.calls.size() - loadsBefore, 2 * loadsPerTick);

  f.pictures.pictures[u"b.bmp"] = {60, 40, kWhite};  // back again
  screen.OnSlideTimer();
  EXPECT_THAT(f.view.calls, ElementsAre("art", "overlay"));
  EXPECT_FALSE(f.state.nextPictureDue);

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
    screen.Show();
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
      f.state.nextPictureDue = true;
      screen.OnSlideTimer();
      EXPECT_EQ(f.view.calls.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace glyph
