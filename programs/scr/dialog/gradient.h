#pragma once
#include "base/colour.h"
#include "base/surface.h"

namespace glyph::dialog {

// The shaded background of the dialog's panel: one horizontal line per row,
// dark blue at the top and bottom, pale in the middle, following
// |220 * sin(y / d)| with d = height / 3.142.

// The colour of row y for a panel of the given height in pixels.
Colour GradientRowColour(int y, float height);

// Number of rows drawn: every y from 0 up to and including the rounded
// height, so one more than the panel has (the last is clipped).
int GradientRowCount(float height);

// Draws every row across the whole width of the surface; rows below its
// bottom are clipped.
void PaintGradient(Surface& panel);

}  // namespace glyph::dialog
