/*
 * Checks a MemorySurface and its two colour orders at their limits, from byte order to reads past
 * an edge.
 */
#include "base/memory_surface.h"

#include <gtest/gtest.h>

namespace glyph {
namespace {

TEST(Surface, ColourAndPixelOrdersAreEachOthersMirror) {
  EXPECT_EQ(ColourToPixel(MakeColour(0x12, 0x34, 0x56)), 0x00123456u);
  EXPECT_EQ(PixelToColour(0x00123456u), 0x00563412u);
}

TEST(Surface, ClearAndReadBackGiveTheColour) {
  MemorySurface s(3, 2);
  s.Clear(MakeColour(10, 20, 30));
  EXPECT_EQ(s.ColourAt(2, 1), static_cast<std::int32_t>(MakeColour(10, 20, 30)));
}

TEST(Surface, ReadOutsideGivesFailedReadValue) {
  MemorySurface s(3, 2);
  EXPECT_EQ(s.ColourAt(3, 0), -1);
  EXPECT_EQ(s.ColourAt(0, -1), -1);
}

TEST(Surface, ResizeToNothingLeavesAnEmptySurface) {
  MemorySurface s(3, 2);
  // Resizing to zero width counts as success, and the height then reads 0 although 5 was asked
  // for.
  EXPECT_TRUE(s.Resize(0, 5));
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 0);
}

}  // namespace
}  // namespace glyph
