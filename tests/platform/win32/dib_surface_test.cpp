/*
 * Uses DibSurface both as pixel memory and as a GDI drawing target. The tests write through one
 * side and read through the other, then check what a surface holds after a resize, a refused
 * resize and a swap.
 */
#include "platform/win32/dib_surface.h"

#include <gtest/gtest.h>

namespace glyph::win32 {
namespace {

TEST(DibSurface, NewSurfaceIsBlackAndWritable) {
  DibSurface s(5, 3);
  ASSERT_EQ(s.Width(), 5);
  ASSERT_EQ(s.Height(), 3);
  // The stride counts pixels, not bytes: 5 for a width of 5.
  ASSERT_EQ(s.Stride(), 5);
  ASSERT_NE(s.Pixels(), nullptr);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.ColourAt(x, y), 0);
  }
  s.Row(2)[4] = 0x00123456;
  EXPECT_EQ(s.ColourAt(4, 2), static_cast<std::int32_t>(PixelToColour(0x00123456)));
}

TEST(DibSurface, GdiDrawingShowsInThePixelsTopDown) {
  DibSurface s(4, 3);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Right and bottom are exclusive, so this fills row 2 alone; in a bottom-up layout it would turn
  // up in Row(0).
  const RECT bottomRow{0, 2, 4, 3};
  FillRect(s.Dc(), &bottomRow, red);
  DeleteObject(red);
  // GDI may hold drawing calls back in a batch, so flush before reading memory.
  s.Flush();
  EXPECT_EQ(s.Row(2)[0], 0x00FF0000u);  // red in the pixel order 0x00RRGGBB
  EXPECT_EQ(s.ColourAt(3, 2), static_cast<std::int32_t>(MakeColour(255, 0, 0)));
  EXPECT_EQ(s.ColourAt(0, 0), 0);
  EXPECT_EQ(GetPixel(s.Dc(), 1, 2), RGB(255, 0, 0));
}

TEST(DibSurface, ResizeStartsOverInBlack) {
  DibSurface s(2, 2);
  s.Clear(kWhite);
  ASSERT_TRUE(s.Resize(3, 4));
  EXPECT_EQ(s.Width(), 3);
  EXPECT_EQ(s.Height(), 4);
  EXPECT_EQ(s.ColourAt(2, 3), 0);
  EXPECT_EQ(s.ColourAt(0, 0), 0);
}

TEST(DibSurface, EmptyAndImpossibleSizesLeaveAnEmptySurface) {
  DibSurface s(2, 2);
  EXPECT_TRUE(s.Resize(0, 7));
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 0);
  EXPECT_NE(s.Dc(), nullptr);
  ASSERT_TRUE(s.Resize(2, 2));
  // At four bytes a pixel this would take 14.4 billion bytes.
  EXPECT_FALSE(s.Resize(60000, 60000));
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 0);
  EXPECT_EQ(s.Pixels(), nullptr);
  EXPECT_EQ(s.ColourAt(0, 0), -1);
}

TEST(DibSurface, SwapExchangesPicturesAndKeepsEachDc) {
  DibSurface a(2, 1), b(3, 2);
  a.Clear(kWhite);
  HDC dcA = a.Dc(), dcB = b.Dc();
  a.Swap(b);
  EXPECT_EQ(a.Width(), 3);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.ColourAt(1, 0), static_cast<std::int32_t>(kWhite));
  EXPECT_EQ(a.Dc(), dcA);
  EXPECT_EQ(b.Dc(), dcB);
  // Each DC now draws into the picture its surface holds.
  EXPECT_EQ(GetPixel(dcB, 1, 0), RGB(255, 255, 255));
  // This point lies outside the 2 x 1 picture that dcA drew into before the swap.
  EXPECT_EQ(GetPixel(dcA, 2, 1), RGB(0, 0, 0));
}

}  // namespace
}  // namespace glyph::win32
