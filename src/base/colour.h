#pragma once
#include <cstdint>

namespace glyph {

// A colour as the drawing services take it: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

// A pixel as it lies in surface memory: 0x00RRGGBB, blue in the low byte
// (the byte order of a 32-bit device-independent bitmap).
using Pixel = std::uint32_t;

constexpr Colour MakeColour(int r, int g, int b) {
  return static_cast<Colour>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}
constexpr Pixel ColourToPixel(Colour c) {
  return (c & 0x0000FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
}
constexpr Colour PixelToColour(Pixel p) {
  return (p & 0x0000FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kBlack = 0x00000000;

}  // namespace glyph
