#include "base/blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace glyph {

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
  // Four channels at a time in the 16-bit quarters of a 64-bit word (the
  // red and blue of two pixels, then their green and unused top bytes):
  // each quarter holds at most 255 x 255 + 128 + 254, so no carry crosses
  // into the next, and each is divided by 255 exactly as one channel alone
  // would be: x / 255 rounded is (x + 128 + ((x + 128) >> 8)) >> 8.
  const std::uint64_t keep = 255 - a, take = a;
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
  constexpr std::uint64_t kHalf = 0x0080008000800080ull;
  const auto blend = [&](std::uint64_t b, std::uint64_t p) {
    std::uint64_t rb = (b & kLanes) * keep + (p & kLanes) * take + kHalf;
    std::uint64_t ga = (b >> 8 & kLanes) * keep + (p >> 8 & kLanes) * take + kHalf;
    rb = (rb + (rb >> 8 & kLanes)) >> 8 & kLanes;
    ga = (ga + (ga >> 8 & kLanes)) >> 8 & kLanes;
    return rb | ga << 8;
  };
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    std::uint64_t b, p;
    std::memcpy(&b, below + i, sizeof b);
    std::memcpy(&p, picture + i, sizeof p);
    const std::uint64_t o = blend(b, p);
    std::memcpy(out + i, &o, sizeof o);
  }
  if (i < count) out[i] = static_cast<Pixel>(blend(below[i], picture[i]));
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
