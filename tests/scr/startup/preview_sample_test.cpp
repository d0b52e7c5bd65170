// The stored sample picture of the preview, as the program embeds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "scr/startup/preview_drawing.h"
#include "codec/jpeg_reduced_decoder.h"
#include "base/memory_surface.h"

namespace glyph {
namespace {

std::vector<std::uint8_t> SampleBytes() {
  std::ifstream in(GLYPH_SCR_RESOURCES_DIR "/preview_sample.jpg", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PreviewSample, IsABaselineColourJpegOfTheSampleSize) {
  const std::vector<std::uint8_t> bytes = SampleBytes();
  ASSERT_FALSE(bytes.empty()) << "sample not found";
  JpegHeader header;
  ASSERT_TRUE(ReadJpegHeader(bytes, &header));
  EXPECT_EQ(header.width, kPreviewSampleWidth);
  EXPECT_EQ(header.height, kPreviewSampleHeight);
  EXPECT_EQ(header.components, 3);
  EXPECT_FALSE(header.progressive);
  EXPECT_FALSE(header.arithmetic);
}

TEST(PreviewSample, ShowsCharacterArtAndDrawsUnscaledOnBlack) {
  const std::vector<std::uint8_t> bytes = SampleBytes();
  MemorySurface sample;
  ASSERT_EQ(DecodeJpegReduced(bytes, 1, sample), JpegDecodeStatus::kOk);
  ASSERT_EQ(sample.Width(), kPreviewSampleWidth);
  ASSERT_EQ(sample.Height(), kPreviewSampleHeight);
  // Character art is ink on paper: nearly every pixel is close to black or
  // to white, and both are plentiful.
  int dark = 0, light = 0;
  for (int y = 0; y < sample.Height(); ++y) {
    for (int x = 0; x < sample.Width(); ++x) {
      const Pixel p = sample.Row(y)[x];
      const int grey = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
      dark += grey < 80;
      light += grey > 175;
    }
  }
  const int all = sample.Width() * sample.Height();
  EXPECT_GT(dark + light, all * 8 / 10);
  EXPECT_GT(dark, all / 5);
  EXPECT_GT(light, all / 5);

  // In a 200 x 150 pane: the sample at (0, 0), black strips of 48 and 38.
  MemorySurface pane(200, 150);
  DrawPreview(sample, pane);
  EXPECT_EQ(pane.Row(0)[0], sample.Row(0)[0]);
  EXPECT_EQ(pane.Row(111)[151], sample.Row(111)[151]);
  for (int y = 0; y < 150; ++y) {
    for (int x = 152; x < 200; ++x) ASSERT_EQ(pane.Row(y)[x], 0u) << x << ", " << y;
  }
  for (int y = 112; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) ASSERT_EQ(pane.Row(y)[x], 0u) << x << ", " << y;
  }
  // In a 100 x 80 pane: the sample's top-left part, unscaled.
  MemorySurface small(100, 80);
  DrawPreview(sample, small);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) ASSERT_EQ(small.Row(y)[x], sample.Row(y)[x]);
  }
}

}  // namespace
}  // namespace glyph
