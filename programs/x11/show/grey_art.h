#pragma once
#include <cstdint>
#include <vector>

#include "base/surface.h"

namespace glyph::x11 {

// The art as one byte a pixel. Art is black ink on white paper, its edges
// shaded grey, so every pixel has three equal channels: a fade step that
// reads a byte of it instead of four moves 6 MB less through memory at a
// screen's size.
class GreyArt {
 public:
  // Takes the art's pixels; false (and empty) when one of them is not a
  // grey, with nothing in its top byte.
  bool Take(const Surface& art);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::uint8_t* Row(int y) const {
    return levels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> levels_;
};

}  // namespace glyph::x11
