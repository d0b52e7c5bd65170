#include "base/blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace glyph {
namespace {

// x / 255 rounded to nearest, exact for x up to 255 * 255: the usual
// shift form, which the compiler turns into vector code.
inline std::uint32_t DivideBy255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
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
  const std::uint32_t keep = 255 - a;
  // Byte by byte over the pixels' memory: the same arithmetic for all four
  // bytes of a pixel (the unused top byte blends to 0 from 0), so the loop
  // has no shifts or masks and vectorises.
  const auto* b = reinterpret_cast<const std::uint8_t*>(below);
  const auto* p = reinterpret_cast<const std::uint8_t*>(picture);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Pixel);
  for (std::size_t i = 0; i < bytes; ++i) {
    o[i] = static_cast<std::uint8_t>(DivideBy255(b[i] * keep + p[i] * a));
  }
}

Rect BlendPicture(const Surface& art, const Surface& picture, int left, int top, int opacity,
                  Surface& frame) {
  if (art.Width() != frame.Width() || art.Height() != frame.Height()) return {};
  const Rect area{std::max(0, left), std::max(0, top),
                  std::min(frame.Width(), left + picture.Width()),
                  std::min(frame.Height(), top + picture.Height())};
  if (area.Width() <= 0 || area.Height() <= 0) return {};
  for (int y = area.top; y < area.bottom; ++y) {
    BlendRow(art.Row(y) + area.left, picture.Row(y - top) + (area.left - left),
             frame.Row(y) + area.left, area.Width(), opacity);
  }
  return area;
}

}  // namespace glyph
