
#include <cstdio>

#include "x11/hack/hack_fixture.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>

namespace glyph::testing {
namespace {

TEST_F(HackTest, ArtMatchesThePictureOnAGivenWindow) {
  const Window window = MakeWindow(320, 240);
  folder_.Add("half-400x300.jpg");
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0"});
  const auto frame = WaitForFrame(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 320); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsHalfArt(*frame, 320)) << "left mean " << frame->MeanGrey(0, 0, 150, 120)
                                         << ", right min " << frame->MinGrey(170, 0, 320, 240);
  EXPECT_TRUE(hack->Running());
  EXPECT_EQ(hack->Stderr(), "");
}

// On an 8-bit PseudoColor screen the hack draws with a ramp of greys of
// its own in the colour map, so the fading grey picture shows as grey,
// not as black and white.
TEST(HackDepthTest, AFadeKeepsItsGreysOnAnEightBitPaletteScreen) {
  TestDisplay display(8);
  ASSERT_NE(display.display(), nullptr);
  ASSERT_EQ(DefaultVisual(display.display(), DefaultScreen(display.display()))->c_class,
            PseudoColor);
  TempFolder folder;
  folder.Add("grey96-400x300.jpg");
  const Window window = display.MakeWindow(320, 240);
  HackProcess hack(display.name(), {"--window-id", std::to_string(window), "--folder",
                                    folder.path().string(), "--fade-speed", "100", "--fades", "1"});
  // A pixel of neither ink nor paper: the picture half faded in.
  const auto greyShows = [&] {
    const auto frame = Grab(display.display(), window);
    if (!frame) return false;
    for (const std::uint32_t pixel : frame->pixels) {
      const int grey = static_cast<int>(pixel & 0xFF);
      if (grey > 40 && grey < 215) return true;
    }
    return false;
  };
  EXPECT_TRUE(Eventually(milliseconds(5000), greyShows));
  EXPECT_EQ(hack.Stderr(), "");
}

// On a 16-bit screen the pixels are built from its visual's masks
// (5-6-5), not copied: the same art shows.
TEST(HackDepthTest, ArtShowsOnASixteenBitScreen) {
  TestDisplay display(16);
  ASSERT_NE(display.display(), nullptr);
  ASSERT_EQ(DefaultDepth(display.display(), DefaultScreen(display.display())), 16);
  TempFolder folder;
  folder.Add("half-400x300.jpg");
  const Window window = display.MakeWindow(320, 240);
  HackProcess hack(display.name(), {"--window-id", std::to_string(window), "--folder",
                                    folder.path().string(), "--fade-speed", "0"});
  std::optional<Frame> frame;
  Eventually(milliseconds(5000), [&] {
    frame = Grab(display.display(), window);
    return frame && HackTest::ShowsHalfArt(*frame, 320);
  });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(HackTest::ShowsHalfArt(*frame, 320)) << "right min " << frame->MinGrey(170, 0, 320, 240);
  EXPECT_TRUE(hack.Running());
}

// The fading picture's colours on a 16-bit screen: a grey picture blended
// over black and white art stays grey in every frame (red, green and blue
// alike, to the screen's precision), which only pixels built from the
// visual's masks give.
TEST(HackDepthTest, FadeKeepsItsColoursOnASixteenBitScreen) {
  TestDisplay display(16);
  ASSERT_NE(display.display(), nullptr);
  TempFolder folder;
  folder.Add("grey96-400x300.jpg");
  const Window window = display.MakeWindow(320, 240);
  HackProcess hack(display.name(), {"--window-id", std::to_string(window), "--folder",
                                    folder.path().string(), "--fade-speed", "20"});
  int midFade = 0;
  int worst = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    const auto frame = Grab(display.display(), window);
    ASSERT_TRUE(frame);
    const int lightest = frame->MaxGrey(0, 0, frame->width, frame->height);
    if (lightest > 110 && lightest < 240) ++midFade;
    for (std::uint32_t p : frame->pixels) {
      const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      worst = std::max({worst, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
    }
  }
  EXPECT_GT(midFade, 3);
  EXPECT_LE(worst, 10);
}

enum class Setting { kNoSharedMemory, kClosedStreams };

struct SettingCase {
  const char* name;
  Setting setting;
};

// Without MIT-SHM (a remote display) the frames go through the connection;
// started with its standard streams closed (as a saver may start it) it
// draws all the same, and ends by SIGTERM when sent it.
TEST(HackSettingTest, DrawsWithoutSharedMemoryAndWithClosedStreams) {
  for (const SettingCase c : {SettingCase{"no MIT-SHM", Setting::kNoSharedMemory},
                              SettingCase{"closed streams", Setting::kClosedStreams}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> serverOptions;
    if (c.setting == Setting::kNoSharedMemory) serverOptions = {"-extension", "MIT-SHM"};
    TestDisplay display(24, serverOptions);
    ASSERT_NE(display.display(), nullptr);
    int opcode = 0, event = 0, error = 0;
    EXPECT_EQ(XQueryExtension(display.display(), "MIT-SHM", &opcode, &event, &error) == True,
              c.setting != Setting::kNoSharedMemory);
    TempFolder folder;
    folder.Add("half-400x300.jpg");
    const Window window = display.MakeWindow(320, 240);
    HackProcess hack(display.name(),
                     {"--window-id", std::to_string(window), "--folder", folder.path().string(),
                      "--fade-speed", "0"},
                     {}, c.setting == Setting::kClosedStreams);
    EXPECT_TRUE(Eventually(milliseconds(5000), [&] {
      const auto frame = Grab(display.display(), window);
      return frame && HackTest::ShowsHalfArt(*frame, 320);
    }));
    hack.Signal(SIGTERM);
    EXPECT_TRUE(hack.WaitExit(milliseconds(1000)));
    EXPECT_EQ(hack.EndSignal(), SIGTERM);
  }
}

struct SaverWindowCase {
  const char* name;
  bool root;  // given --root
  bool hex;   // the variable in hex, else decimal
};

// The window the saver names in XSCREENSAVER_WINDOW, in either form it
// may be written, with --root and without it (xscreensaver 6.06 starts a
// programs: entry as written, with no --root).
TEST_F(HackTest, DrawsOnTheWindowTheSaverNames) {
  const SaverWindowCase cases[] = {
      {"--root, hex", true, true}, {"--root, decimal", true, false}, {"no --root", false, true}};
  for (const SaverWindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Window window = MakeWindow(320, 240);
    folder_.Add("half-400x300.jpg");
    const std::string id = c.hex ? Hex(window) : std::to_string(window);
    std::vector<std::string> arguments = {"-fade-speed", "0", "-folder", folder_.path().string()};
    if (c.root) arguments.push_back("-root");
    HackProcess hack(display_.name(), arguments, {{"XSCREENSAVER_WINDOW", id}});
    const auto frame = WaitForFrame(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 320); });
    ASSERT_TRUE(frame);
    EXPECT_TRUE(ShowsHalfArt(*frame, 320));
    XDestroyWindow(display_.display(), window);
    XSync(display_.display(), False);
    EXPECT_EQ(hack.WaitExit(milliseconds(2000)), 0);
  }
}

TEST_F(HackTest, ResizedWindowIsLaidOutAgain) {
  const Window window = MakeWindow(300, 240);
  folder_.Add("half-400x300.jpg");
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0"});
  ASSERT_TRUE(
      ShowsWithin(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 300); }));
  XResizeWindow(display_.display(), window, 480, 240);
  XSync(display_.display(), False);
  // The new art spans the new width: the ink now reaches x = 220, where
  // the old art had paper, and paper begins past the new middle.
  const auto frame = WaitForFrame(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 480); });
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsHalfArt(*frame, 480)) << "ink up to 220: " << frame->MinGrey(160, 0, 220, 120);
  EXPECT_LT(frame->MinGrey(160, 0, 220, 120), 20);
  EXPECT_TRUE(hack->Running());
}

// --invert prints light ink on black with the tones reversed, as
// glyphorama-art --invert does: the black half of the picture is bare
// black, the white half dense light ink.
TEST_F(HackTest, InvertedArtIsLightInkOnBlackAndStillReadsAsThePicture) {
  folder_.Add("half-400x300.jpg");
  const Window window = MakeWindow(320, 240);
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0", "--invert"});
  const auto inverted = [](const Frame& f) {
    return f.MaxGrey(0, 0, 150, 240) < 20 && f.MeanGrey(170, 0, 320, 240) > 128 &&
           f.MinGrey(170, 0, 320, 240) < 20;
  };
  const auto frame = WaitForFrame(window, milliseconds(5000), inverted);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(inverted(*frame)) << "left max " << frame->MaxGrey(0, 0, 150, 240) << ", right mean "
                                << frame->MeanGrey(170, 0, 320, 240);
}

// --fit lays the art over the rectangle the picture fades in at: a
// portrait picture on a landscape window is 160 x 240 in its middle, its
// art's ink (the black left half) within 80..160, paper on either side.
TEST_F(HackTest, FittedArtLiesWithinThePicturesRectangle) {
  folder_.Add("half-200x300.jpg");
  const Window window = MakeWindow(320, 240);
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0", "--fit"});
  const auto fitted = [](const Frame& f) {
    return f.MinGrey(0, 0, 80, 240) > 245 && f.MinGrey(164, 0, 320, 240) > 245 &&
           f.MeanGrey(82, 0, 156, 240) < 128;
  };
  const auto frame = WaitForFrame(window, milliseconds(5000), fitted);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(fitted(*frame)) << "left of the rectangle " << frame->MinGrey(0, 0, 80, 240)
                              << ", right of its ink " << frame->MinGrey(164, 0, 320, 240)
                              << ", its ink " << frame->MeanGrey(82, 0, 156, 240);
}

}  // namespace
}  // namespace glyph::testing
