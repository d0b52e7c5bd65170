#include "scr/startup/preview_drawing.h"

#include <gtest/gtest.h>

#include "base/memory_surface.h"

namespace glyph {
namespace {

// A sample whose every pixel differs from black and from its neighbours, so
// a shifted, scaled or clipped copy is caught.
MemorySurface PatternSample() {
  MemorySurface sample(kPreviewSampleWidth, kPreviewSampleHeight);
  for (int y = 0; y < sample.Height(); ++y) {
    for (int x = 0; x < sample.Width(); ++x) {
      sample.Row(y)[x] = 0x00010101u + static_cast<Pixel>(x) * 0x10000u + static_cast<Pixel>(y) * 0x100u;
    }
  }
  return sample;
}

struct PreviewCase {
  int width, height;
};

TEST(DrawPreview, ShowsTheSampleUnscaledAtTheTopLeftOnBlack) {
  const MemorySurface sample = PatternSample();
  const PreviewCase cases[] = {
      {152, 112},  // covered exactly
      {200, 150},  // black strips of 48 on the right and 38 below
      {100, 80},   // the sample's top-left part
      {1, 1},
      {152, 300},
  };
  for (const PreviewCase& c : cases) {
    MemorySurface window(c.width, c.height);
    window.Clear(kWhite);  // whatever was there before is painted over
    DrawPreview(sample, window);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const bool inSample = x < sample.Width() && y < sample.Height();
        const Pixel expected = inSample ? sample.Row(y)[x] : 0u;
        ASSERT_EQ(window.Row(y)[x], expected)
            << c.width << "x" << c.height << " at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(DrawPreview, AnEmptyWindowStaysEmpty) {
  const MemorySurface sample = PatternSample();
  MemorySurface window;
  DrawPreview(sample, window);
  EXPECT_EQ(window.Width(), 0);
}

}  // namespace
}  // namespace glyph
