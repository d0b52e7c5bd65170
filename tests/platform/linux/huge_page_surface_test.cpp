#include "platform/linux/huge_page_surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace glyph::linux_host {
namespace {

bool AllBlack(const Surface& s) {
  for (int y = 0; y < s.Height(); ++y) {
    const Pixel* row = s.Row(y);
    if (!std::all_of(row, row + s.Width(), [](Pixel p) { return p == 0; })) return false;
  }
  return true;
}

void Paint(Surface& s) {
  for (int y = 0; y < s.Height(); ++y) std::fill(s.Row(y), s.Row(y) + s.Width(), 0x00FFFFFFu);
}

// Every new size starts black, whether it reuses the memory of a larger
// size before it or needs more, and a screen's worth of rows holds its
// pixels apart.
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
    EXPECT_TRUE(AllBlack(s));
    Paint(s);
    EXPECT_EQ(s.Row(0)[0], 0x00FFFFFFu);
    s.Row(size.height - 1)[size.width - 1] = 0x123456;
    EXPECT_EQ(s.Row(size.height - 1)[size.width - 1], 0x123456u);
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
