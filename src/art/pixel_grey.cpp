#include "art/pixel_grey.h"

#include <cstdlib>

namespace glyph {

std::int32_t PixelGrey(std::int32_t colour) {
  // C++ division and remainder truncate toward zero, as the grey rule needs:
  // for the failed-read value -1 this gives red 1, green 0, blue 0.
  const std::int32_t red = std::abs(colour % 256);
  const std::int32_t green = std::abs(colour % 65536 / 256);
  const std::int32_t blue = std::abs(colour / 65536);
  return GreyOfByteSum(red + green + blue);
}

}  // namespace glyph
