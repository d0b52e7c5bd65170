#include "x11/show/frame_composer.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blend.h"
#include "base/memory_surface.h"
#include "base/raster.h"

namespace glyph::x11 {
namespace {

constexpr int kWidth = 40, kHeight = 30;

MemorySurface Filled(int width, int height, Pixel seed) {
  MemorySurface s;
  s.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) s.Row(y)[x] = seed + static_cast<Pixel>(y * 977 + x * 131);
  }
  return s;
}

// The frame drawn from nothing: the art, the picture blended over it.
MemorySurface FromScratch(const Surface& art, const Surface& picture, OverlayPlacement p,
                          int opacity) {
  MemorySurface frame;
  frame.Resize(art.Width(), art.Height());
  BlockCopy(art, 0, 0, art.Width(), art.Height(), frame, 0, 0);
  if (opacity > 0) BlendPicture(art, picture, p.left, p.top, opacity, frame);
  return frame;
}

bool Inside(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Art as the renderer prints it: greys only.
MemorySurface Greys(int width, int height, int seed) {
  MemorySurface s;
  s.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      s.Row(y)[x] = static_cast<Pixel>((seed + y * 37 + x * 11) % 256) * 0x010101u;
    }
  }
  return s;
}

struct Step {
  OverlayPlacement placement;
  int opacity;
  bool everything;
  int art = 0;  // which of the test's arts is shown
};

// A fade as the hack runs it, and the picture moved, shrunk, grown, taken
// away and standing out past the edges, over art of greys as the renderer
// prints it and over new arts in colour and in other greys: after every
// step the frame is what drawing it from nothing gives, and every pixel
// that differs from the frame before lies in the part the step says it
// changed.
TEST(FrameComposerTest, EveryStepLeavesTheFrameAsIfDrawnAfreshAndSaysWhatChanged) {
  const MemorySurface arts[] = {Greys(kWidth, kHeight, 0), Filled(kWidth, kHeight, 0x10203),
                                Greys(kWidth, kHeight, 99)};
  const std::vector<Step> steps = {
      {{5, 5, 30, 20}, 10, true},     // new art with the picture's first step
      {{5, 5, 30, 20}, 20, false},    // the next step, in the same place
      {{5, 5, 30, 20}, 255, false},   // opaque
      {{8, 2, 30, 20}, 245, false},   // moved right and up: art back on the left
      {{8, 2, 20, 10}, 200, false},   // smaller: art back around it
      {{0, 0, 30, 20}, 150, false},   // larger again, at the corner
      {{-10, 15, 30, 20}, 100, false},// out past the left and bottom edges
      {{25, -5, 30, 20}, 50, false},  // out past the right and top edges
      {{25, -5, 30, 20}, 0, false},   // gone: only art where it stood
      {{5, 5, 30, 20}, 0, false},     // nothing shown, nothing changes
      {{50, 50, 30, 20}, 80, false},  // wholly outside the frame
      {{5, 5, 30, 20}, 5, true},      // an exposure: everything again
      {{5, 5, 30, 20}, 0, true, 1},   // new art, in colour
      {{5, 5, 30, 20}, 10, false, 1}, // a fade over it
      {{-3, 4, 30, 20}, 128, false, 1},
      {{5, 5, 30, 20}, 0, true, 2},   // new art of other greys
      {{5, 5, 30, 20}, 20, false, 2},
      {{5, 5, 30, 20}, 30, true, 0},  // the first art again, with its first step
      {{5, 5, 30, 20}, 40, false, 0},
  };
  FrameComposer composer;
  MemorySurface frame = Filled(kWidth, kHeight, 0xABCDEF);  // what the window held before
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // The picture as fitted for its place; a new size is a new picture.
    const MemorySurface picture =
        Filled(s.placement.width, s.placement.height, 0x7F0000 + static_cast<Pixel>(i));
    MemorySurface previous;
    previous.Resize(kWidth, kHeight);
    BlockCopy(frame, 0, 0, kWidth, kHeight, previous, 0, 0);
    const MemorySurface& art = arts[s.art];
    const Rect changed = composer.Compose(art, picture, s.placement, s.opacity, s.everything, frame);
    const MemorySurface expected = FromScratch(art, picture, s.placement, s.opacity);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        ASSERT_EQ(frame.Row(y)[x], expected.Row(y)[x]) << "step " << i << " at " << x << "," << y;
        if (frame.Row(y)[x] != previous.Row(y)[x]) {
          ASSERT_TRUE(Inside(changed, x, y)) << "step " << i << " changed " << x << "," << y
                                             << " outside the part it names";
        }
      }
    }
    EXPECT_EQ(composer.ShownOpacity(), s.opacity);
  }
}

}  // namespace
}  // namespace glyph::x11
