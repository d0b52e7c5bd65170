#include "base/blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace glyph {

namespace {

// One byte, every channel alike: x / 255 rounded is
// (x + 128 + ((x + 128) >> 8)) >> 8, and every sum here fits in 16 bits
// (255 x 255 + 128 + 254), so the loop below runs in 16-bit lanes.
inline std::uint8_t BlendByte(std::uint8_t b, std::uint8_t p, std::uint16_t keep,
                              std::uint16_t take) {
  const auto x = static_cast<std::uint16_t>(b * keep + p * take + 128);
  return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

// The rows never overlap (art, picture and frame are different surfaces),
// and the blocks have a fixed length, so that the compiler turns the inner
// loop into vector instructions at the build's usual optimisation: a frame
// of a fade is memory-bound, and this keeps it close to that.
void BlendBytes(const std::uint8_t* __restrict below, const std::uint8_t* __restrict picture,
                std::uint8_t* __restrict out, std::size_t n, std::uint32_t opacity) {
  const auto take = static_cast<std::uint16_t>(opacity);
  const auto keep = static_cast<std::uint16_t>(255 - opacity);
  constexpr std::size_t kBlock = 32;
  std::size_t k = 0;
  for (; k + kBlock <= n; k += kBlock) {
    for (std::size_t j = 0; j < kBlock; ++j) {
      out[k + j] = BlendByte(below[k + j], picture[k + j], keep, take);
    }
  }
  for (; k < n; ++k) out[k] = BlendByte(below[k], picture[k], keep, take);
}

}  // namespace

void BlendRow(const Pixel* below, const Pixel* picture, Pixel* out, int count, int opacity) {
  if (count <= 0) return;
  const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(opacity, 0, 255));
  if (a == 0) {
    std::memmove(out, below, static_cast<std::size_t>(count) * sizeof(Pixel));
    return;
  }
  if (a == 255) {
    std::memmove(out, picture, static_cast<std::size_t>(count) * sizeof(Pixel));
    return;
  }
  BlendBytes(reinterpret_cast<const std::uint8_t*>(below),
             reinterpret_cast<const std::uint8_t*>(picture), reinterpret_cast<std::uint8_t*>(out),
             static_cast<std::size_t>(count) * sizeof(Pixel), a);
}

Rect PictureArea(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight, int left,
                 int top) {
  const Rect area{std::max(0, left), std::max(0, top), std::min(frameWidth, left + pictureWidth),
                  std::min(frameHeight, top + pictureHeight)};
  return IsEmpty(area) ? Rect{} : area;
}

Rect BlendPicture(const Surface& art, const Surface& picture, int left, int top, int opacity,
                  Surface& frame, RowBlender blendRow) {
  if (art.Width() != frame.Width() || art.Height() != frame.Height()) return {};
  const Rect area =
      PictureArea(frame.Width(), frame.Height(), picture.Width(), picture.Height(), left, top);
  if (IsEmpty(area)) return {};
  for (int y = area.top; y < area.bottom; ++y) {
    blendRow(art.Row(y) + area.left, picture.Row(y - top) + (area.left - left),
             frame.Row(y) + area.left, area.Width(), opacity);
  }
  return area;
}

}  // namespace glyph
