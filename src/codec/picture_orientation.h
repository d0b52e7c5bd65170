#pragma once
#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph {

// The EXIF orientations: how the stored rows and columns lie in the picture
// as it is meant to be seen.
enum Orientation : int {
  kUpright = 1,
  kMirrored = 2,          // left and right swapped
  kUpsideDown = 3,        // turned half round
  kFlipped = 4,           // top and bottom swapped
  kTransposed = 5,        // mirrored across the top-left to bottom-right diagonal
  kTurnedLeft = 6,        // stored turned a quarter left: shown turned right
  kTransverse = 7,        // mirrored across the other diagonal
  kTurnedRight = 8,       // stored turned a quarter right: shown turned left
};

// Whether an orientation exchanges width and height (5 to 8).
bool SwapsSides(int orientation);

// The size a stored picture has when shown upright.
PictureSize UprightSize(PictureSize stored, int orientation);

// Writes the stored picture onto upright as it is meant to be seen; an
// orientation outside 1 to 8 is taken as 1. False when upright cannot be
// sized.
bool TurnUpright(const Surface& stored, int orientation, Surface& upright);

}  // namespace glyph
