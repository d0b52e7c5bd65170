/*
 * Returns the natural size, or fixes one side at its bound and rounds the other up so that it
 * still covers.
 */
#include "codec/covering_size.h"

#include <cstdint>

namespace glyph {

PictureSize CoveringSize(PictureSize natural, int coverWidth, int coverHeight) {
  if (coverWidth <= 0 || coverHeight <= 0 || natural.width <= coverWidth ||
      natural.height <= coverHeight) {
    return natural;
  }
  const std::int64_t w = natural.width, h = natural.height;
  // 1000x667 over 100x50: 66700 >= 50000, so width is 100 and height 66.7 becomes 67.
  if (std::int64_t{coverWidth} * h >= std::int64_t{coverHeight} * w) {
    return {coverWidth, static_cast<int>((h * coverWidth + w - 1) / w)};
  }
  return {static_cast<int>((w * coverHeight + h - 1) / h), coverHeight};
}

}  // namespace glyph
