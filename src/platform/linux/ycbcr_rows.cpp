/*
 * Turns a row of planar 8-bit luma and chroma into packed pixels. Each call derives fixed-point
 * coefficients from the matrix, then takes one of three paths: grey if either chroma plane is
 * null, a reordering of planes for the identity matrix, or the full conversion.
 */
#include "platform/linux/ycbcr_rows.h"

#include <algorithm>
#include <cmath>

namespace glyph::linux_host {
namespace {

constexpr int kFraction = 16;  // fixed-point bits of the coefficients

struct Coefficients {
  std::int32_t lumaScale, lumaOffset;  // luma in 0..255 = (y * scale + offset) >> kFraction
  std::int32_t chromaScale;            // chroma around 0, times this, >> kFraction
  std::int32_t redFromCr, greenFromCb, greenFromCr, blueFromCb;  // per unit of chroma
};

std::int32_t Fixed(double v) {
  return static_cast<std::int32_t>(std::lround(v * (1 << kFraction)));
}

// Everything follows from the luma weights, which add up to 1. Green is what remains of luma once
// red and blue are taken out, hence the division by kg.
Coefficients CoefficientsOf(YCbCrMatrix matrix) {
  double kr = 0.299, kb = 0.114;  // BT.601
  if (matrix.coefficients == 1) {
    kr = 0.2126, kb = 0.0722;
  } else if (matrix.coefficients == 9 || matrix.coefficients == 10) {
    kr = 0.2627, kb = 0.0593;
  }
  const double kg = 1 - kr - kb;
  Coefficients c{};
  c.lumaScale = Fixed(matrix.fullRange ? 1.0 : 255.0 / 219.0);
  // Built from the rounded scale, so that video luma 16 gives exactly 0; 235 gives 219 * 76309,
  // which rounds to 255.
  c.lumaOffset = matrix.fullRange ? 0 : -16 * c.lumaScale;
  c.chromaScale = Fixed(matrix.fullRange ? 1.0 : 255.0 / 224.0);
  c.redFromCr = Fixed(2 * (1 - kr));
  c.blueFromCb = Fixed(2 * (1 - kb));
  c.greenFromCb = Fixed(2 * (1 - kb) * kb / kg);
  c.greenFromCr = Fixed(2 * (1 - kr) * kr / kg);
  return c;
}

Pixel Clamped(std::int64_t r, std::int64_t g, std::int64_t b) {
  constexpr std::int64_t kHalf = std::int64_t{1} << (kFraction - 1);
  // Adding half before the shift rounds to nearest. The clamp is needed because some luma and
  // chroma pairs lie outside RGB, and would otherwise spill into the neighbouring channel.
  auto channel = [](std::int64_t v) {
    return static_cast<Pixel>(std::clamp<std::int64_t>((v + kHalf) >> kFraction, 0, 255));
  };
  return channel(r) << 16 | channel(g) << 8 | channel(b);
}

}  // namespace

void YCbCrRowToPixels(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
                      int count, int chromaShift, YCbCrMatrix matrix, Pixel* out) {
  const Coefficients c = CoefficientsOf(matrix);
  if (!cb || !cr) {
    for (int x = 0; x < count; ++x) {
      const std::int64_t luma = std::int64_t{y[x]} * c.lumaScale + c.lumaOffset;
      out[x] = Clamped(luma, luma, luma);
    }
    return;
  }
  if (matrix.coefficients == 0) {  // the planes are green, blue, red
    // Samples are copied unscaled, so fullRange has no effect here.
    for (int x = 0; x < count; ++x) {
      const int at = x >> chromaShift;
      out[x] = static_cast<Pixel>(cr[at]) << 16 | static_cast<Pixel>(y[x]) << 8 | cb[at];
    }
    return;
  }
  for (int x = 0; x < count; ++x) {
    const int at = x >> chromaShift;
    const std::int64_t luma = std::int64_t{y[x]} * c.lumaScale + c.lumaOffset;
    // Chroma around zero in 0..255 units, and each product, in fixed point.
    const std::int64_t u = (std::int64_t{cb[at]} - 128) * c.chromaScale;
    const std::int64_t v = (std::int64_t{cr[at]} - 128) * c.chromaScale;
    // A product has 32 fraction bits and is shifted back to 16 to match luma; it needs 64-bit
    // arithmetic. In full-range BT.601, y 128, cb 128 and cr 178 give red 198, green 92 and blue
    // 128.
    out[x] = Clamped(luma + (v * c.redFromCr >> kFraction),
                     luma - ((u * c.greenFromCb + v * c.greenFromCr) >> kFraction),
                     luma + (u * c.blueFromCb >> kFraction));
  }
}

}  // namespace glyph::linux_host
