#include "base/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "base/memory_surface.h"

namespace glyph {
namespace {

constexpr Pixel kSentinel = 0x00123456;

MemorySurface Row(const std::vector<Pixel>& pixels) {
  MemorySurface s(static_cast<int>(pixels.size()), 1);
  std::copy(pixels.begin(), pixels.end(), s.Row(0));
  return s;
}

std::vector<Pixel> RowOf(const Surface& s, int y = 0) {
  return std::vector<Pixel>(s.Row(y), s.Row(y) + s.Width());
}

Pixel Grey(int v) { return static_cast<Pixel>(v * 0x010101); }

Rect Whole(const Surface& s) { return {0, 0, s.Width(), s.Height()}; }

// The box average by plain floating coverage, one byte at a time: how much
// of each source pixel lies under each destination pixel.
MemorySurface ReferenceAverage(const Surface& src, int dw, int dh) {
  MemorySurface out(dw, dh);
  const double sx = static_cast<double>(src.Width()) / dw, sy = static_cast<double>(src.Height()) / dh;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      double sum[3] = {0, 0, 0};
      for (int j = static_cast<int>(y * sy); j < src.Height() && j < (y + 1) * sy; ++j) {
        const double wy = std::min(j + 1.0, (y + 1) * sy) - std::max<double>(j, y * sy);
        for (int i = static_cast<int>(x * sx); i < src.Width() && i < (x + 1) * sx; ++i) {
          const double wx = std::min(i + 1.0, (x + 1) * sx) - std::max<double>(i, x * sx);
          for (int c = 0; c < 3; ++c) sum[c] += wx * wy * (src.Row(j)[i] >> (8 * c) & 0xFF);
        }
      }
      Pixel p = 0;
      for (int c = 0; c < 3; ++c) p |= static_cast<Pixel>(std::lround(sum[c] / (sx * sy))) << (8 * c);
      out.Row(y)[x] = p;
    }
  }
  return out;
}

TEST(StretchCopyAveraged, EachPixelIsTheAverageOfTheAreaItCovers) {
  const struct {
    const char* name;
    std::vector<Pixel> source;
    int width;
    std::vector<Pixel> expected;
  } cases[] = {
      {"two into one, half rounds up", {Grey(0), Grey(255)}, 1, {Grey(128)}},
      {"four into one", {Grey(0), Grey(0), Grey(0), Grey(255)}, 1, {Grey(64)}},  // 63.75
      {"three into two shares the middle", {Grey(0), Grey(90), Grey(240)}, 2,
       {Grey(30), Grey(190)}},  // (0*2 + 90) / 3, (90 + 240*2) / 3
      {"channels stay apart", {0x00FF0000, 0x000000FF}, 1, {0x00800080}},
      {"enlarging two to three blends at the seam", {Grey(0), Grey(255)}, 3,
       {Grey(0), Grey(128), Grey(255)}},
      {"enlarging one repeats it", {0x00102030}, 4,
       {0x00102030, 0x00102030, 0x00102030, 0x00102030}},
  };
  for (const auto& c : cases) {
    const MemorySurface src = Row(c.source);
    MemorySurface dst(c.width, 1);
    StretchCopyAveraged(src, Whole(src), dst, Whole(dst));
    EXPECT_EQ(RowOf(dst), c.expected) << c.name;
  }
}

TEST(StretchCopyAveraged, MatchesAFloatingCoverageReference) {
  // Odd ratios in both directions, on noise, reducing and enlarging; the
  // last reduces 8231 rows (prime) to 3, so no source row is whole.
  std::mt19937 random(7);
  const struct {
    int sw, sh, dw, dh;
  } sizes[] = {{97, 61, 13, 7}, {1920, 3, 640, 1}, {7, 5, 11, 9}, {1000, 2, 7, 3},
               {3, 8231, 2, 3}};
  for (const auto& size : sizes) {
    MemorySurface src(size.sw, size.sh);
    for (int y = 0; y < size.sh; ++y)
      for (int x = 0; x < size.sw; ++x) src.Row(y)[x] = random() & 0x00FFFFFF;
    MemorySurface dst(size.dw, size.dh);
    StretchCopyAveraged(src, Whole(src), dst, Whole(dst));
    const MemorySurface expected = ReferenceAverage(src, size.dw, size.dh);
    for (int y = 0; y < size.dh; ++y) {
      EXPECT_EQ(RowOf(dst, y), RowOf(expected, y)) << size.sw << "x" << size.sh << " row " << y;
    }
  }
}

// The exact area average the plain way: every source pixel inside the
// source surface and the rectangle `from`, weighed by the area it shares
// with each destination pixel (lengths in units of 1 / (source length x
// destination length) on each axis), rounded half up. Destination pixels
// outside dst, or with no source pixel under them, are left alone.
void ExactAverage(const Surface& src, Rect from, Surface& dst, Rect to) {
  const std::int64_t sw = from.Width(), sh = from.Height(), dw = to.Width(), dh = to.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  auto overlap = [](std::int64_t s, std::int64_t sn, std::int64_t d, std::int64_t dn) {
    // Source pixel s is [s * dn, (s + 1) * dn), destination pixel d is [d * sn, (d + 1) * sn).
    return std::max<std::int64_t>(0, std::min((s + 1) * dn, (d + 1) * sn) -
                                         std::max(s * dn, d * sn));
  };
  for (std::int64_t y = 0; y < dh; ++y) {
    if (to.top + y < 0 || to.top + y >= dst.Height()) continue;
    for (std::int64_t x = 0; x < dw; ++x) {
      if (to.left + x < 0 || to.left + x >= dst.Width()) continue;
      unsigned __int128 sum[3] = {0, 0, 0}, total = 0;
      // Only source pixels that reach into this one can share area with it.
      for (std::int64_t j = y * sh / dh; j < ((y + 1) * sh + dh - 1) / dh; ++j) {
        const std::int64_t wy = overlap(j, sh, y, dh);
        if (wy == 0 || from.top + j < 0 || from.top + j >= src.Height()) continue;
        for (std::int64_t i = x * sw / dw; i < ((x + 1) * sw + dw - 1) / dw; ++i) {
          const std::int64_t wx = overlap(i, sw, x, dw);
          if (wx == 0 || from.left + i < 0 || from.left + i >= src.Width()) continue;
          const Pixel p = src.Row(static_cast<int>(from.top + j))[from.left + i];
          const auto area = static_cast<unsigned __int128>(wx) * static_cast<std::uint64_t>(wy);
          for (int c = 0; c < 3; ++c) sum[c] += area * (p >> (8 * c) & 0xFF);
          total += area;
        }
      }
      if (total == 0) continue;
      Pixel p = 0;
      for (int c = 0; c < 3; ++c) {
        p |= static_cast<Pixel>((2 * sum[c] + total) / (2 * total)) << (8 * c);
      }
      dst.Row(static_cast<int>(to.top + y))[to.left + x] = p;
    }
  }
}

TEST(StretchCopyAveraged, EqualsTheExactAverageOnRandomSizesAndRectangles) {
  std::mt19937 random(20261220);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 400; ++round) {
    MemorySurface src(between(1, 40), between(1, 40));
    for (int y = 0; y < src.Height(); ++y) {
      for (int x = 0; x < src.Width(); ++x) src.Row(y)[x] = random() & 0x00FFFFFF;
    }
    MemorySurface dst(between(1, 40), between(1, 40));
    // Mostly whole surfaces; a quarter of the rounds with rectangles that
    // may reach past either surface's edges.
    Rect from = Whole(src), to = Whole(dst);
    if (round % 4 == 3) {
      from.left = between(-5, src.Width() - 1);
      from.top = between(-5, src.Height() - 1);
      from.right = from.left + between(1, 50);
      from.bottom = from.top + between(1, 50);
      to.left = between(-5, dst.Width() - 1);
      to.top = between(-5, dst.Height() - 1);
      to.right = to.left + between(1, 50);
      to.bottom = to.top + between(1, 50);
    }
    MemorySurface expected(dst.Width(), dst.Height());
    for (Surface* s : {static_cast<Surface*>(&dst), static_cast<Surface*>(&expected)}) {
      for (int y = 0; y < s->Height(); ++y) std::fill_n(s->Row(y), s->Width(), kSentinel);
    }
    StretchCopyAveraged(src, from, dst, to);
    ExactAverage(src, from, expected, to);
    for (int y = 0; y < dst.Height(); ++y) {
      ASSERT_EQ(RowOf(dst, y), RowOf(expected, y))
          << "round " << round << ": " << src.Width() << "x" << src.Height() << " to "
          << dst.Width() << "x" << dst.Height() << ", row " << y;
    }
  }
}

// Pixels whose area is millions of units (prime sides, reduced by little
// on one axis and much on the other) take sums near or past 32 bits; the
// average stays exact, made by one thread or by several. The rectangles reach far past small surfaces, so
// the areas are large while the pixels are few.
TEST(StretchCopyAveraged, LargeAreasStayExact) {
  std::mt19937 random(11);
  const struct {
    int sw, sh;
    Rect from;
    int dw, dh;
    Rect to;
  } cases[] = {
      {3, 521, {0, 0, 65521, 521}, 3, 1, {0, 0, 65519, 1}},
      {521, 5, {0, 0, 521, 65521}, 2, 4, {0, 0, 2, 65519}},
      {40, 2053, {0, 0, 4099, 2053}, 40, 2, {0, 0, 4097, 2}},
      {1021, 1031, {0, 0, 1021, 1031}, 1019, 1029, {0, 0, 1019, 1029}},
      // Areas past a megapixel are averaged in bands of rows on several
      // threads: with small pixel areas (above) and with large ones.
      {3, 2000, {0, 0, 65521, 2000}, 3, 1999, {0, 0, 65519, 1999}},
  };
  for (const auto& c : cases) {
    MemorySurface src(c.sw, c.sh);
    for (int y = 0; y < c.sh; ++y) {
      // Bright, so that the sums are as large as they get.
      for (int x = 0; x < c.sw; ++x) src.Row(y)[x] = (random() | 0x808080) & 0x00FFFFFF;
    }
    MemorySurface dst(c.dw, c.dh), expected(c.dw, c.dh);
    StretchCopyAveraged(src, c.from, dst, c.to);
    ExactAverage(src, c.from, expected, c.to);
    for (int y = 0; y < c.dh; ++y) {
      ASSERT_EQ(RowOf(dst, y), RowOf(expected, y)) << c.from.right << "x" << c.from.bottom << " row " << y;
    }
  }
}

TEST(StretchCopyAveraged, WritesOnlyTheDestinationRectangle) {
  MemorySurface src(4, 4);
  src.Clear(kWhite);
  MemorySurface dst(6, 6);
  for (int y = 0; y < 6; ++y) std::fill_n(dst.Row(y), 6, kSentinel);
  StretchCopyAveraged(src, Whole(src), dst, Rect{1, 2, 3, 5});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 2 && y < 5;
      EXPECT_EQ(dst.Row(y)[x], inside ? 0x00FFFFFFu : kSentinel) << x << "," << y;
    }
  }
}

TEST(StretchCopyAveraged, ClipsRectanglesToTheSurfaces) {
  // Destination half outside: the visible half gets its own part of the
  // picture. Source half outside: only the part inside is averaged.
  const MemorySurface src = Row({Grey(0), Grey(100), Grey(200), Grey(250)});
  MemorySurface dst(2, 1);
  StretchCopyAveraged(src, Whole(src), dst, Rect{-2, 0, 2, 1});
  EXPECT_EQ(RowOf(dst), (std::vector<Pixel>{Grey(200), Grey(250)}));
  // The source's last two pixels, then two beyond its edge: the second
  // destination pixel has no source and is left as it was.
  dst.Row(0)[1] = kSentinel;
  StretchCopyAveraged(src, Rect{2, 0, 6, 1}, dst, Whole(dst));
  EXPECT_EQ(RowOf(dst), (std::vector<Pixel>{Grey(225), kSentinel}));
  MemorySurface one(1, 1);
  StretchCopyAveraged(src, Rect{3, 0, 5, 1}, one, Whole(one));
  EXPECT_EQ(one.Row(0)[0], Grey(250));
  // Nothing of the source under the destination: nothing written.
  MemorySurface untouched(1, 1);
  untouched.Row(0)[0] = kSentinel;
  StretchCopyAveraged(src, Rect{10, 0, 12, 1}, untouched, Whole(untouched));
  StretchCopyAveraged(src, Rect{0, 0, 0, 1}, untouched, Whole(untouched));
  EXPECT_EQ(untouched.Row(0)[0], kSentinel);
}

TEST(StretchCopyColorOnColor, DropsAndRepeatsWithoutBlending) {
  const MemorySurface src = Row({Grey(10), Grey(20), Grey(30), Grey(40)});
  MemorySurface half(2, 1);
  StretchCopyColorOnColor(src, Whole(src), half, Whole(half));
  EXPECT_EQ(RowOf(half), (std::vector<Pixel>{Grey(20), Grey(40)}));

  const MemorySurface two = Row({Grey(10), Grey(20)});
  MemorySurface twice(4, 1);
  StretchCopyColorOnColor(two, Whole(two), twice, Whole(twice));
  EXPECT_EQ(RowOf(twice), (std::vector<Pixel>{Grey(10), Grey(10), Grey(20), Grey(20)}));
}

TEST(StretchCopyColorOnColor, ClipsToTheDestination) {
  const MemorySurface src = Row({Grey(10), Grey(20)});
  MemorySurface dst(3, 1);
  for (int x = 0; x < 3; ++x) dst.Row(0)[x] = kSentinel;
  StretchCopyColorOnColor(src, Whole(src), dst, Rect{-1, 0, 3, 1});  // 4 wide, 1 hidden
  EXPECT_EQ(RowOf(dst), (std::vector<Pixel>{Grey(10), Grey(20), Grey(20)}));
  StretchCopyColorOnColor(src, Whole(src), dst, Rect{5, 0, 9, 1});
  EXPECT_EQ(RowOf(dst), (std::vector<Pixel>{Grey(10), Grey(20), Grey(20)}));
}

// A surface whose pixels sit inside a frame of guard pixels, in the same
// buffer: a write past any edge lands in the frame, where Intact() sees it
// (a write past a plain surface's last row leaves it unseen).
class GuardedSurface final : public Surface {
 public:
  static constexpr int kGuard = 4;
  static constexpr Pixel kGuardPixel = 0x00ABCDEF;

  GuardedSurface(int width, int height)
      : width_(width),
        height_(height),
        buffer_(static_cast<std::size_t>(Stride()) * (height + 2 * kGuard), kGuardPixel) {
    for (int y = 0; y < height; ++y) std::fill_n(Row(y), width, Pixel{0});
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Stride() const override { return width_ + 2 * kGuard; }
  Pixel* Pixels() override { return buffer_.data() + kGuard * Stride() + kGuard; }
  const Pixel* Pixels() const override { return buffer_.data() + kGuard * Stride() + kGuard; }
  bool Resize(int, int) override { return false; }

  // Whether every guard pixel is as it was made.
  bool Intact() const {
    for (int y = -kGuard; y < height_ + kGuard; ++y) {
      for (int x = -kGuard; x < width_ + kGuard; ++x) {
        const bool inside = x >= 0 && x < width_ && y >= 0 && y < height_;
        if (!inside && Row(y)[x] != kGuardPixel) return false;
      }
    }
    return true;
  }

 private:
  int width_, height_;
  std::vector<Pixel> buffer_;
};

TEST(BlockCopy, CopiesTheBlockClippedToBothSurfaces) {
  MemorySurface src(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) src.Row(y)[x] = static_cast<Pixel>(10 * y + x + 1);
  const struct {
    const char* name;
    int sx, sy, w, h, dx, dy;
    std::vector<Pixel> expected;  // the 3 x 3 destination, row by row
  } cases[] = {
      {"whole", 0, 0, 3, 3, 0, 0, {1, 2, 3, 11, 12, 13, 21, 22, 23}},
      {"inner block moved", 1, 1, 2, 1, 0, 2, {0, 0, 0, 0, 0, 0, 12, 13, 0}},
      {"destination off the top left", 0, 0, 3, 3, -1, -2, {22, 23, 0, 0, 0, 0, 0, 0, 0}},
      {"source off the top left", -1, -1, 2, 2, 0, 0, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"past the bottom right", 1, 1, 5, 5, 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 12}},
      {"past the destination's right edge", 0, 0, 3, 3, 1, 0, {0, 1, 2, 0, 11, 12, 0, 21, 22}},
      {"past the destination's bottom edge", 0, 0, 3, 3, 0, 2, {0, 0, 0, 0, 0, 0, 1, 2, 3}},
      {"nothing", 0, 0, 0, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    GuardedSurface dst(3, 3);
    BlockCopy(src, c.sx, c.sy, c.w, c.h, dst, c.dx, c.dy);
    std::vector<Pixel> got;
    for (int y = 0; y < 3; ++y) {
      const std::vector<Pixel> row = RowOf(dst, y);
      got.insert(got.end(), row.begin(), row.end());
    }
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_TRUE(dst.Intact()) << c.name << ": written outside the destination";
  }
}

}  // namespace
}  // namespace glyph
