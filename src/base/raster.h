#pragma once
#include "base/surface.h"

namespace glyph {

// Stretch-copy of a rectangle of one surface onto a rectangle of another
// (the source-copy operation). Each destination pixel is the average of the
// source area it covers, so a reduction keeps fine detail as tone instead of
// dropping it. Rectangles are clipped to their surfaces.
void StretchCopyAveraged(const Surface& src, Rect from, Surface& dst, Rect to);

// The COLORONCOLOR stretch: a reduction drops rows and columns, an
// enlargement repeats them; no colours are blended.
void StretchCopyColorOnColor(const Surface& src, Rect from, Surface& dst, Rect to);

// Unscaled copy of a w x h block from (sx, sy) of src to (dx, dy) of dst,
// clipped to both surfaces.
void BlockCopy(const Surface& src, int sx, int sy, int w, int h, Surface& dst, int dx, int dy);

}  // namespace glyph
