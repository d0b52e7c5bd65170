#pragma once
#include "base/surface.h"

namespace glyph {

// What a window of picture pixels at this opacity (0 transparent, 255
// opaque) shows over the pixels below it, channel by channel:
// below + opacity / 255 x (picture - below), rounded to the nearest value.
// Opacities outside 0..255 are clamped. `out` must not overlap either row.
void BlendRow(const Pixel* below, const Pixel* picture, Pixel* out, int count, int opacity);

// Blends one row as BlendRow does; a faster one must give the same pixels.
using RowBlender = void (*)(const Pixel* below, const Pixel* picture, Pixel* out, int count,
                            int opacity);

// The part of a frame this large that a picture of this size covers with
// its top-left corner at (left, top): empty when it lies outside.
Rect PictureArea(int frameWidth, int frameHeight, int pictureWidth, int pictureHeight, int left,
                 int top);

// Blends picture, standing with its top-left corner at (left, top) of the
// frame (it may stand out past any edge), over art into frame. Art and
// frame have the same size and are different surfaces, so that every step
// of a fade starts from the unblended art. Only the part of the frame under
// the picture is written; it is returned, empty when the picture lies
// outside the frame or the sizes differ. Each row goes through blendRow.
Rect BlendPicture(const Surface& art, const Surface& picture, int left, int top, int opacity,
                  Surface& frame, RowBlender blendRow = BlendRow);

}  // namespace glyph
