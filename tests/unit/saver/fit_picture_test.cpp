#include "saver/fit_picture.h"

#include <gtest/gtest.h>

#include "base/memory_surface.h"

namespace glyph {
namespace {

struct FitCase {
  int w0, h0;
  float fittedWidth, fittedHeight;
  int left, top, width, height;
};

TEST(FitPicture, SpansTheWidthOrTheHeightByTheLongerSideAndCentres) {
  // A 1024 x 768 screen.
  const FitCase cases[] = {
      {640, 480, 1024, 768, 0, 0, 1024, 768},
      {480, 640, 576, 768, 224, 0, 576, 768},
      {500, 500, 768, 768, 128, 0, 768, 768},       // square: the height rule
      {1000, 900, 1024, 921.6f, 0, -77, 1024, 922},  // taller than the screen
      {100, 50, 1024, 512, 0, 128, 1024, 512},       // enlarged
      {1, 1, 768, 768, 128, 0, 768, 768},
      {4000, 1, 1024, 0.256f, 0, 384, 1024, 0},      // too flat for one row
  };
  for (const FitCase& c : cases) {
    const FittedSize fitted = FittedPictureSize({c.w0, c.h0}, 1024, 768);
    EXPECT_FLOAT_EQ(fitted.width, c.fittedWidth) << c.w0 << "x" << c.h0;
    EXPECT_FLOAT_EQ(fitted.height, c.fittedHeight) << c.w0 << "x" << c.h0;
    const OverlayPlacement place = PlaceOverlay({c.w0, c.h0}, 1024, 768);
    EXPECT_EQ(place.left, c.left) << c.w0 << "x" << c.h0;
    EXPECT_EQ(place.top, c.top) << c.w0 << "x" << c.h0;
    EXPECT_EQ(place.width, c.width) << c.w0 << "x" << c.h0;
    EXPECT_EQ(place.height, c.height) << c.w0 << "x" << c.h0;
  }
}

TEST(FitPicture, PortraitOnATallScreenMayBeWiderThanIt) {
  const OverlayPlacement place = PlaceOverlay({900, 1000}, 768, 1024);
  EXPECT_EQ(place.width, 922);
  EXPECT_EQ(place.height, 1024);
  EXPECT_EQ(place.left, -77);
  EXPECT_EQ(place.top, 0);
}

TEST(FitPicture, ZeroSizeGivesNothing) {
  MemorySurface picture(4, 4), display(10, 10);
  const OverlayPlacement place = FitPicture(picture, {0, 10}, 1024, 768, display);
  EXPECT_EQ(place.width, 0);
  EXPECT_EQ(display.Width(), 0);
}

// Four quadrants of different colours, so a copy that is shifted, cut off or
// blended shows at the corners or along the seams.
MemorySurface Quadrants(int width, int height) {
  MemorySurface s(width, height);
  const Pixel colours[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      s.Row(y)[x] = colours[(y >= height / 2) * 2 + (x >= width / 2)];
    }
  }
  return s;
}

TEST(FitPicture, StretchesTheWholePictureOverTheWholeDisplayWithoutBlending) {
  struct Case {
    int w0, h0;
    int surfaceWidth, surfaceHeight;  // the picture as decoded
  };
  // Natural size first; then a huge picture decoded at a quarter of it,
  // whose fitted size still comes from the natural size.
  for (const Case& c : {Case{40, 30, 40, 30}, Case{4000, 3000, 1000, 750}}) {
    const MemorySurface picture = Quadrants(c.surfaceWidth, c.surfaceHeight);
    MemorySurface display;
    const OverlayPlacement place = FitPicture(picture, {c.w0, c.h0}, 1024, 768, display);
    ASSERT_EQ(display.Width(), 1024);
    ASSERT_EQ(display.Height(), 768);
    EXPECT_EQ(place.left, 0);
    const int w = display.Width(), h = display.Height();
    EXPECT_EQ(display.Row(0)[0], picture.Row(0)[0]);
    EXPECT_EQ(display.Row(0)[w - 1], picture.Row(0)[c.surfaceWidth - 1]);
    EXPECT_EQ(display.Row(h - 1)[0], picture.Row(c.surfaceHeight - 1)[0]);
    EXPECT_EQ(display.Row(h - 1)[w - 1], picture.Row(c.surfaceHeight - 1)[c.surfaceWidth - 1]);
    // Every pixel is one of the picture's four colours: nothing blended,
    // no background left anywhere.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Pixel p = display.Row(y)[x];
        ASSERT_TRUE(p == 0x00FF0000 || p == 0x0000FF00 || p == 0x000000FF || p == 0x00FFFF00)
            << "(" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace glyph
