/*
 * Packs a surface into one byte a pixel, checking every pixel for grey on the way.
 */
#include "x11/show/grey_art.h"

namespace glyph::x11 {

bool GreyArt::Take(const Surface& art) {
  width_ = art.Width();
  height_ = art.Height();
  levels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  Pixel differs = 0;
  for (int y = 0; y < height_; ++y) {
    const Pixel* row = art.Row(y);
    std::uint8_t* out = levels_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      const Pixel p = row[x];
      out[x] = static_cast<std::uint8_t>(p);
      // 0x808080 leaves 0; 0x808081 leaves 0x010100, and any such bit stays in differs to the end.
      differs |= p ^ (p & 0xFF) * 0x010101u;
    }
  }
  if (differs == 0) return true;
  width_ = height_ = 0;
  levels_.clear();
  return false;
}

}  // namespace glyph::x11
