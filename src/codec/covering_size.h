#pragma once
#include "base/picture_size.h"

namespace glyph {

// The size a picture is decoded at: the natural size, or, when a bound is
// given and the picture exceeds it both ways, the smallest proportional
// size that still covers the bound.
PictureSize CoveringSize(PictureSize natural, int coverWidth, int coverHeight);

}  // namespace glyph
