#pragma once
#include <cstdint>
#include <vector>

#include "base/colour.h"

namespace glyph::testing {

// The bytes of a 24-bit bitmap file; colour(x, y) with y counted from the
// top. Rows are stored bottom-up unless topDown.
template <typename ColourAt>
std::vector<std::uint8_t> MakeBitmap(int w, int h, ColourAt colour, bool topDown = false) {
  std::vector<std::uint8_t> b = {'B', 'M'};
  auto put16 = [&b](std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8 & 0xFF);
  };
  auto put32 = [&put16](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const int stride = (w * 3 + 3) & ~3;
  put32(54 + stride * h);
  put32(0);
  put32(54);
  put32(40);
  put32(w);
  put32(topDown ? -h : h);
  put16(1);
  put16(24);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int row = 0; row < h; ++row) {
    const int y = topDown ? row : h - 1 - row;
    for (int x = 0; x < w; ++x) {
      const Colour c = colour(x, y);
      b.push_back(c >> 16 & 0xFF);
      b.push_back(c >> 8 & 0xFF);
      b.push_back(c & 0xFF);
    }
    for (int pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

}  // namespace glyph::testing
