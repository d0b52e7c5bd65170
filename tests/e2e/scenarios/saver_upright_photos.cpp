// Photos whose EXIF orientation says they are stored turned or mirrored:
// the saver shows them upright, as art and as the fading picture, fitted by
// their upright size.
#include <gtest/gtest.h>

#include <vector>

#include "driver/driver.h"
#include "scenarios/orientation_scenario_kit.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace orientation_kit;
using namespace saver_kit;

class SaverUprightPhotos : public ::testing::TestWithParam<Orientation> {};

// Ink share of the art in a region of the screen.
double Ink(const Pixels& screen, int left, int top, int right, int bottom) {
  long ink = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) ink += screen.At(x, y) != Rgb(255, 255, 255);
  }
  return static_cast<double>(ink) / ((right - left) * (bottom - top));
}

TEST_P(SaverUprightPhotos, TheArtShowsThePhotoUpright) {
  const Orientation orientation = GetParam();
  ProgramCopy program("upright-art");
  const std::u16string folder = program.Subfolder(u"photos");
  CopyOrientationPhoto(orientation, folder);
  ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, u" 0"}}));
  Process saver = program.Start(u"/s");
  ASSERT_TRUE(WaitForWindow(u"Glyphorama_S", kDefaultWait, true)) << "no saver window";

  // The art spans the screen's width from its top-left corner, one cell
  // (3 x 6 pixels) per character. Upright the photo is 80 x 40 (art 510
  // pixels high) with the block a quarter of its width and half its height
  // (256 x 255 pixels), or 40 x 80 (art 2046 pixels high, only its top part
  // on the screen) with the block half its width and a quarter of its
  // height (512 x 511 pixels). Each region lies wholly inside or outside
  // the block wherever the block stands, and the photo as stored (block
  // top-left, 80 x 40) would ink other regions.
  struct Region {
    int left, top, right, bottom;
    bool inked;
  };
  const Corner block = orientation.block;
  std::vector<Region> regions;
  if (orientation.onItsSide) {
    const bool top = block == Corner::kTopLeft || block == Corner::kTopRight;
    regions = {{300, 300, 500, 500, block == Corner::kTopLeft},
               {824, 300, 1000, 500, block == Corner::kTopRight},
               {0, 0, 1024, 250, top}};
  } else {
    regions = {{0, 0, 200, 200, block == Corner::kTopLeft},
               {824, 0, 1024, 200, block == Corner::kTopRight},
               {824, 300, 1024, 500, block == Corner::kBottomRight},
               {0, 300, 200, 500, block == Corner::kBottomLeft}};
  }
  Pixels screen;
  bool upright = false;
  WaitUntil([&] {
    screen = CaptureScreen(ScreenRect());
    if (screen.Empty()) return false;
    upright = true;
    for (const Region& r : regions) {
      const double ink = Ink(screen, r.left, r.top, r.right, r.bottom);
      upright = upright && (r.inked ? ink > 0.15 : ink < 0.02);
    }
    return upright;
  });
  EXPECT_TRUE(upright) << "saved as "
                       << ToUtf8(DumpForDebugging(screen, "upright-art-" +
                                                              std::to_string(orientation.tag)));
  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

TEST_P(SaverUprightPhotos, TheFadingPictureIsUprightAndFittedByItsUprightSize) {
  const Orientation orientation = GetParam();
  ProgramCopy program("upright-fade");
  const std::u16string folder = program.Subfolder(u"photos");
  CopyOrientationPhoto(orientation, folder);
  // Slow steps, so that full opacity stands long enough to be seen.
  ASSERT_TRUE(program.WriteSettings(
      {{kFolderKey, folder}, {kFadeCountKey, u" 9"}, {kFadeSpeedKey, u" 40"}}));
  Process saver = program.Start(u"/s");
  ASSERT_TRUE(WaitForWindow(u"Glyphorama_S", kDefaultWait, true)) << "no saver window";
  const Window overlay = WaitForWindow(u"Glyphorama_G");
  ASSERT_TRUE(overlay) << "no overlay window";

  // Wide: across the screen's width; tall: down its height, centred.
  const Rect fitted = orientation.onItsSide ? Rect{320, 0, 704, 768} : Rect{0, 128, 1024, 640};
  EXPECT_TRUE(WaitUntil([&] { return WindowRect(overlay) == fitted; }))
      << ToString(WindowRect(overlay));
  Pixels shown;
  const bool upright = WaitUntil(
      [&] {
        if (LayeredOpacity(overlay) != std::optional<int>(255)) return false;
        shown = CaptureWindow(overlay);
        return ShowsBlockIn(shown, orientation.block);
      },
      Duration{20000}, Duration{2});
  EXPECT_TRUE(upright) << "saved as "
                       << ToUtf8(DumpForDebugging(shown, "upright-fade-" +
                                                             std::to_string(orientation.tag)));
  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(Orientations, SaverUprightPhotos, ::testing::ValuesIn(kOrientations),
                         OrientationName);

}  // namespace
}  // namespace glyph::e2e
