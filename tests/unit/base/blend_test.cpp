#include "base/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/memory_surface.h"

namespace glyph {
namespace {

int Channel(Pixel p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

// The blend by plain arithmetic, one channel at a time.
Pixel Reference(Pixel below, Pixel picture, int opacity) {
  Pixel out = 0;
  for (int shift : {0, 8, 16}) {
    const double b = Channel(below, shift), p = Channel(picture, shift);
    const long v = std::lround(b + opacity / 255.0 * (p - b));
    out |= static_cast<Pixel>(v) << shift;
  }
  return out;
}

TEST(BlendTest, RowMatchesTheArithmeticForEveryOpacity) {
  // The extremes, then channels of every kind of value, to a length that is
  // neither a whole number of the blend's blocks nor even, so that the
  // blocks and the bytes after them are both blended.
  std::vector<Pixel> below = {0x000000, 0xFFFFFF, 0x102030, 0xFF00FF, 0x7F7F7F, 0x00FF00, 0x01FE80};
  std::vector<Pixel> above = {0xFFFFFF, 0x000000, 0xF0E0D0, 0x00FF00, 0x808080, 0x00FF00, 0xFE01FF};
  for (Pixel i = 0; below.size() < 43; ++i) {
    below.push_back((i * 0x9E3779u) & 0xFFFFFF);
    above.push_back((i * 0x7F4A7Cu + 0x123456u) & 0xFFFFFF);
  }
  std::vector<Pixel> out(below.size());
  for (int opacity = 0; opacity <= 255; ++opacity) {
    BlendRow(below.data(), above.data(), out.data(), static_cast<int>(out.size()), opacity);
    for (std::size_t i = 0; i < out.size(); ++i) {
      ASSERT_EQ(out[i], Reference(below[i], above[i], opacity)) << "opacity " << opacity << " pixel " << i;
    }
  }
}

TEST(BlendTest, OpacityOutsideTheRangeIsClamped) {
  const Pixel below = 0x204060, above = 0xA0C0E0;
  Pixel out = 0;
  BlendRow(&below, &above, &out, 1, -40);
  EXPECT_EQ(out, below);
  BlendRow(&below, &above, &out, 1, 400);
  EXPECT_EQ(out, above);
}

struct PlacementCase {
  const char* name;
  int left, top;
  Rect expected;  // the part of the 8 x 6 frame written
};

// A 4 x 3 picture on an 8 x 6 frame: inside, standing out past each edge,
// and wholly outside.
TEST(BlendTest, PictureIsBlendedOnlyWhereItCoversTheFrame) {
  const PlacementCase cases[] = {
      {"inside", 2, 1, {2, 1, 6, 4}},
      {"out left and above", -2, -1, {0, 0, 2, 2}},
      {"out right and below", 6, 5, {6, 5, 8, 6}},
      {"outside", 9, 0, {0, 0, 0, 0}},
  };
  MemorySurface art(8, 6), picture(4, 3);
  art.Clear(kBlack);
  picture.Clear(kWhite);
  for (const PlacementCase& c : cases) {
    MemorySurface frame(8, 6);
    frame.Clear(MakeColour(1, 2, 3));
    const Rect written = BlendPicture(art, picture, c.left, c.top, 255, frame);
    EXPECT_EQ(written.Width() > 0 ? written.left : 0, c.expected.left) << c.name;
    EXPECT_EQ(written.Width() > 0 ? written.top : 0, c.expected.top) << c.name;
    EXPECT_EQ(written.Width(), c.expected.Width()) << c.name;
    EXPECT_EQ(written.Height(), c.expected.Height()) << c.name;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool under = x >= c.expected.left && x < c.expected.right && y >= c.expected.top &&
                           y < c.expected.bottom;
        EXPECT_EQ(frame.Row(y)[x], under ? 0xFFFFFFu : ColourToPixel(MakeColour(1, 2, 3)))
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(BlendTest, EachStepStartsFromTheArtNotFromTheLastFrame) {
  MemorySurface art(2, 1), picture(2, 1), frame(2, 1);
  art.Clear(kBlack);
  picture.Clear(kWhite);
  BlendPicture(art, picture, 0, 0, 200, frame);
  BlendPicture(art, picture, 0, 0, 100, frame);
  EXPECT_EQ(frame.Row(0)[0], Reference(0, 0xFFFFFF, 100));
}

TEST(BlendTest, SurfacesOfDifferentSizesAreLeftAlone) {
  MemorySurface art(3, 3), picture(2, 2), frame(4, 4);
  frame.Clear(kWhite);
  const Rect written = BlendPicture(art, picture, 0, 0, 128, frame);
  EXPECT_EQ(written.Width(), 0);
  EXPECT_EQ(frame.Row(0)[0], 0xFFFFFFu);
}

}  // namespace
}  // namespace glyph
