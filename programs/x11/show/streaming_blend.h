#pragma once
#include "base/surface.h"

namespace glyph::x11 {

// BlendRow's pixels, written past the caches. The frame is shared memory
// that only the X server reads, so keeping it in our caches gains nothing,
// and an ordinary store first reads every line it writes: at a screen's
// size a fade step would move 8 MB more through memory. Without SSE2 this
// is BlendRow.
void StreamBlendRow(const Pixel* below, const Pixel* picture, Pixel* out, int count, int opacity);

// Copies `area` of `from` into the same place of `to`, written past the
// caches as the blend is, and finished before it returns; clipped to both.
void StreamCopyBlock(const Surface& from, const Rect& area, Surface& to);

// BlendPicture with StreamBlendRow, its writes finished before it returns
// so that the server, reading the frame next, sees them all.
Rect StreamBlendPicture(const Surface& art, const Surface& picture, int left, int top, int opacity,
                        Surface& frame);

}  // namespace glyph::x11
