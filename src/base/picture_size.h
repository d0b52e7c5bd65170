#pragma once

namespace glyph {

// A picture's size in pixels.
struct PictureSize {
  int width = 0;
  int height = 0;
};

}  // namespace glyph
