#include "x11/show/streaming_blend.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/blend.h"
#include "base/memory_surface.h"
#include "base/raster.h"
#include "x11/show/grey_blend.h"

namespace glyph::x11 {
namespace {

std::vector<Pixel> Noise(std::size_t count, Pixel seed) {
  std::vector<Pixel> pixels(count);
  for (auto& p : pixels) {
    seed = seed * 1664525u + 1013904223u;
    p = seed & 0x00FFFFFFu;
  }
  return pixels;
}

struct RowCase {
  int count;
  int outOffset;  // pixels past a 16-byte boundary the output starts at
  int opacity;
};

// Rows shorter than one vector, with a head before the first 16-byte
// boundary, a vector part and a tail, at opacities across the range and
// beyond it: the streaming blend gives BlendRow's pixels, and writes
// nothing past the row.
TEST(StreamingBlendTest, RowsGiveThePixelsOfThePlainBlend) {
  const RowCase cases[] = {
      {1, 0, 10},   {3, 1, 128},   {4, 0, 200},   {5, 3, 5},     {16, 0, 245},
      {17, 2, 1},   {63, 1, 254},  {64, 0, 100},  {300, 3, 77},  {1920, 0, 10},
      {1921, 2, 250}, {700, 1, 0}, {700, 2, 255}, {33, 0, -20},  {33, 1, 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << c.count << ", offset " << c.outOffset
                                      << ", opacity " << c.opacity);
    const auto below = Noise(static_cast<std::size_t>(c.count) + 1, 7);
    const auto picture = Noise(static_cast<std::size_t>(c.count) + 2, 99);
    // Offsets from the row's start so that the sources are misaligned too.
    const Pixel* b = below.data() + 1;
    const Pixel* p = picture.data() + 2;
    std::vector<Pixel> expected(static_cast<std::size_t>(c.count));
    BlendRow(b, p, expected.data(), c.count, c.opacity);

    constexpr Pixel kUntouched = 0xDEADBEEF;
    alignas(16) Pixel storage[2048 + 8];
    std::fill(std::begin(storage), std::end(storage), kUntouched);
    Pixel* out = storage + 4 + c.outOffset;
    StreamBlendRow(b, p, out, c.count, c.opacity);
    EXPECT_EQ(std::vector<Pixel>(out, out + c.count), expected);
    EXPECT_EQ(out[-1], kUntouched);
    EXPECT_EQ(out[c.count], kUntouched);
  }
}

// The same rows over grey art: the pixels BlendRow gives over the art with
// each level in three channels, the top byte 0.
TEST(StreamingBlendTest, RowsOverGreyArtGiveThePixelsOfThePlainBlend) {
  const RowCase cases[] = {
      {1, 0, 10},  {3, 1, 128},  {15, 0, 200}, {16, 0, 245}, {17, 3, 5},     {33, 2, 1},
      {64, 1, 254}, {300, 3, 77}, {1921, 2, 250}, {700, 1, 0}, {700, 0, 255}, {40, 0, 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << c.count << ", offset " << c.outOffset
                                      << ", opacity " << c.opacity);
    const auto noise = Noise(static_cast<std::size_t>(c.count) + 3, 17);
    std::vector<std::uint8_t> grey(noise.size());
    std::vector<Pixel> below(noise.size());
    for (std::size_t i = 0; i < noise.size(); ++i) {
      grey[i] = static_cast<std::uint8_t>(noise[i] >> 5);
      below[i] = grey[i] * 0x010101u;
    }
    const auto picture = Noise(static_cast<std::size_t>(c.count) + 2, 31);
    std::vector<Pixel> expected(static_cast<std::size_t>(c.count));
    BlendRow(below.data() + 3, picture.data() + 2, expected.data(), c.count, c.opacity);

    constexpr Pixel kUntouched = 0xDEADBEEF;
    alignas(16) Pixel storage[2048 + 8];
    std::fill(std::begin(storage), std::end(storage), kUntouched);
    Pixel* out = storage + 4 + c.outOffset;
    StreamBlendGreyRow(grey.data() + 3, picture.data() + 2, out, c.count, c.opacity);
    EXPECT_EQ(std::vector<Pixel>(out, out + c.count), expected);
    EXPECT_EQ(out[-1], kUntouched);
    EXPECT_EQ(out[c.count], kUntouched);
  }
}

// Only art whose every pixel is a grey is taken as levels.
TEST(StreamingBlendTest, GreyArtTakesOnlyArtOfGreys) {
  MemorySurface art(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) art.Row(y)[x] = static_cast<Pixel>(x * 50 + y) * 0x010101u;
  }
  GreyArt grey;
  ASSERT_TRUE(grey.Take(art));
  EXPECT_EQ(grey.Width(), 5);
  EXPECT_EQ(grey.Row(2)[4], 202);
  for (const Pixel odd : {Pixel{0x00101011}, Pixel{0x00111011}, Pixel{0x01101010}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << odd);
    MemorySurface coloured(5, 3);
    coloured.Clear(kWhite);
    coloured.Row(2)[4] = odd;
    EXPECT_FALSE(grey.Take(coloured));
    EXPECT_EQ(grey.Width(), 0);
  }
}

// A picture standing out past the frame's edges, as a fade draws it: the
// same frame and the same written part as the plain blend.
TEST(StreamingBlendTest, APictureOverTheEdgesGivesThePlainBlendsFrame) {
  MemorySurface art(37, 23), picture(30, 19), plain(37, 23), streamed(37, 23);
  const auto artPixels = Noise(37 * 23, 3), picturePixels = Noise(30 * 19, 5);
  std::copy(artPixels.begin(), artPixels.end(), art.Pixels());
  std::copy(picturePixels.begin(), picturePixels.end(), picture.Pixels());
  for (const auto& [left, top] : {std::pair{-5, 8}, std::pair{20, -4}, std::pair{3, 2}}) {
    SCOPED_TRACE(::testing::Message() << "at " << left << "," << top);
    const Rect expected = BlendPicture(art, picture, left, top, 90, plain);
    const Rect written = StreamBlendPicture(art, picture, left, top, 90, streamed);
    EXPECT_EQ(written.left, expected.left);
    EXPECT_EQ(written.top, expected.top);
    EXPECT_EQ(written.right, expected.right);
    EXPECT_EQ(written.bottom, expected.bottom);
    EXPECT_TRUE(std::equal(plain.Pixels(), plain.Pixels() + 37 * 23, streamed.Pixels()));
  }
}

// Blocks at every alignment of their left edge, and standing out past the
// edges: the copied part is the source's, the rest of the target as it was.
TEST(StreamingBlendTest, BlocksCopyTheirAreaClippedAndNothingElse) {
  MemorySurface from(37, 23);
  const auto pixels = Noise(37 * 23, 11);
  std::copy(pixels.begin(), pixels.end(), from.Pixels());
  for (const Rect area : {Rect{3, 2, 30, 20}, Rect{1, 0, 36, 1}, Rect{2, 5, 7, 9},
                          Rect{-5, -5, 10, 10}, Rect{30, 15, 50, 40}, Rect{0, 0, 37, 23},
                          Rect{40, 0, 50, 5}, Rect{-10, -10, -5, -5}}) {
    SCOPED_TRACE(::testing::Message() << area.left << "," << area.top << " to " << area.right
                                      << "," << area.bottom);
    MemorySurface to(37, 23), expected(37, 23);
    to.Clear(MakeColour(1, 2, 3));
    expected.Clear(MakeColour(1, 2, 3));
    BlockCopy(from, area.left, area.top, area.right - area.left, area.bottom - area.top, expected,
              area.left, area.top);
    StreamCopyBlock(from, area, to);
    EXPECT_TRUE(std::equal(to.Pixels(), to.Pixels() + 37 * 23, expected.Pixels()));
  }
}

}  // namespace
}  // namespace glyph::x11
