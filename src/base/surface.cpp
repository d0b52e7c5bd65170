/*
 * Fills a surface and reads single colours through its virtual accessors; Clear flushes first, so
 * that pending platform drawing cannot land over the fill.
 */
#include "base/surface.h"

#include <algorithm>

namespace glyph {

void Surface::Clear(Colour c) {
  Flush();
  const Pixel p = ColourToPixel(c);
  for (int y = 0; y < Height(); ++y) std::fill_n(Row(y), Width(), p);
}

std::int32_t Surface::ColourAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return -1;
  return static_cast<std::int32_t>(PixelToColour(Row(y)[x] & 0x00FFFFFFu));
}

}  // namespace glyph
