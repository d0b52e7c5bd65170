#include "platform/linux/huge_page_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace glyph::linux_host {
namespace {

Pixel RowColour(int y) { return static_cast<Pixel>(y * 2654435761u) & 0x00FFFFFFu; }

bool AllBlack(const Surface& s) {
  for (int y = 0; y < s.Height(); ++y) {
    const Pixel* row = s.Row(y);
    if (!std::all_of(row, row + s.Width(), [](Pixel p) { return p == 0; })) return false;
  }
  return true;
}

// Each row in a colour of its own.
void Paint(Surface& s) {
  for (int y = 0; y < s.Height(); ++y) std::fill(s.Row(y), s.Row(y) + s.Width(), RowColour(y));
}

bool HoldsItsPaint(const Surface& s) {
  for (int y = 0; y < s.Height(); ++y) {
    const Pixel* row = s.Row(y);
    const Pixel colour = RowColour(y);
    if (!std::all_of(row, row + s.Width(), [&](Pixel p) { return p == colour; })) return false;
  }
  return true;
}

// Every new size starts black, whether it reuses the memory of a larger
// size before it or needs more; its pixels start on a 2 MB boundary, where
// a huge page can back them, and a screen's worth of rows holds them apart.
TEST(HugePageSurfaceTest, EverySizeStartsBlackWhetherItReusesMemoryOrNot) {
  HugePageSurface s;
  struct Size { int width, height; };
  for (const Size size : {Size{1920, 1080}, Size{640, 480}, Size{1920, 1080}, Size{2561, 1601},
                          Size{1, 1}}) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    ASSERT_TRUE(s.Resize(size.width, size.height));
    EXPECT_EQ(s.Width(), size.width);
    EXPECT_EQ(s.Height(), size.height);
    EXPECT_EQ(s.Stride(), size.width);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.Pixels()) % (std::uintptr_t{2} << 20), 0u);
    EXPECT_TRUE(AllBlack(s));
    Paint(s);
    EXPECT_TRUE(HoldsItsPaint(s));
  }
}

TEST(HugePageSurfaceTest, NoSizeLeavesAnEmptySurfaceThatCanGrowAgain) {
  HugePageSurface s;
  ASSERT_TRUE(s.Resize(300, 200));
  Paint(s);
  EXPECT_TRUE(s.Resize(0, 200));
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 0);
  EXPECT_TRUE(s.Resize(-4, -4));
  EXPECT_EQ(s.Width(), 0);
  ASSERT_TRUE(s.Resize(300, 200));
  EXPECT_TRUE(AllBlack(s));
}

}  // namespace
}  // namespace glyph::linux_host
