#include "render/pixel_grey.h"

#include <cstdlib>

namespace glyph {

std::int32_t PixelGrey(std::int32_t colour) {
  // C++ division and remainder truncate toward zero, as the grey rule needs:
  // for the failed-read value -1 this gives red 1, green 0, blue 0.
  const std::int32_t red = std::abs(colour % 256);
  const std::int32_t green = std::abs(colour % 65536 / 256);
  const std::int32_t blue = std::abs(colour / 65536);
  // A sum of integers is never halfway between multiples of 3, so adding 1
  // before the truncating division rounds to the nearest.
  return (red + green + blue + 1) / 3;
}

}  // namespace glyph
