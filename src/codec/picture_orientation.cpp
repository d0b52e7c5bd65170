/*
 * Sizes the output first, with width and height exchanged for orientations 5 to 8, then fills it
 * pixel by pixel by looking up where each one was stored.
 */
#include "codec/picture_orientation.h"

#include "base/raster.h"

namespace glyph {

bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

PictureSize UprightSize(PictureSize stored, int orientation) {
  return SwapsSides(orientation) ? PictureSize{stored.height, stored.width} : stored;
}

// stored and upright must be different surfaces: upright is resized before stored is read.
bool TurnUpright(const Surface& stored, int orientation, Surface& upright) {
  const int w = stored.Width(), h = stored.Height();
  const PictureSize size = UprightSize({w, h}, orientation);
  if (!upright.Resize(size.width, size.height)) return false;
  if (orientation < 2 || orientation > 8) {
    BlockCopy(stored, 0, 0, w, h, upright, 0, 0);
    return true;
  }
  // Each upright pixel (x, y) comes from stored (sx, sy).
  for (int y = 0; y < size.height; ++y) {
    Pixel* out = upright.Row(y);
    for (int x = 0; x < size.width; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case kMirrored: sx = w - 1 - x; break;
        case kUpsideDown: sx = w - 1 - x, sy = h - 1 - y; break;
        case kFlipped: sy = h - 1 - y; break;
        case kTransposed: sx = y, sy = x; break;
        // A stored 4 x 3 picture gives 3 x 4 here, and upright (0, 0) takes stored (0, 2), the
        // bottom left corner.
        case kTurnedLeft: sx = y, sy = h - 1 - x; break;
        case kTransverse: sx = w - 1 - y, sy = h - 1 - x; break;
        case kTurnedRight: sx = w - 1 - y, sy = x; break;
      }
      out[x] = stored.Row(sy)[sx];
    }
  }
  return true;
}

}  // namespace glyph
