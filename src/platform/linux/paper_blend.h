#pragma once
#include <cstdint>

#include "base/colour.h"

namespace glyph::linux_host {

// Rows of decoded bytes as surface pixels (0x00RRGGBB), count pixels each.
// A picture's transparency shows the paper behind it: the colour the
// loader was given for what the picture does not cover.

// Red, green, blue and straight (not premultiplied) alpha bytes, each
// pixel blended over paper by its alpha.
void StraightRgbaOverPaper(const std::uint8_t* rgba, int count, Pixel paper, Pixel* out);

// The same with colours already multiplied by their alpha, as the WebP
// and HEIF decoders can give them: paper shows through by 255 - alpha.
// out may be the pixels rgba points into (a blend in place).
void PremultipliedRgbaOverPaper(const std::uint8_t* rgba, int count, Pixel paper, Pixel* out);

// Pixels whose alpha comes in a plane of its own, blended over paper in
// place: straight alpha, or colours already multiplied by it.
void AlphaPlaneOverPaper(Pixel* pixels, const std::uint8_t* alpha, int count, bool premultiplied,
                         Pixel paper);

// Red, green and blue bytes of an opaque picture.
void RgbToPixels(const std::uint8_t* rgb, int count, Pixel* out);

}  // namespace glyph::linux_host
