#pragma once
#include "platform/pictures.h"
#include "base/surface.h"

namespace glyph {

// Where the overlay stands and how large it is, in screen pixels. It may
// be larger than the screen and start left of or above it.
struct OverlayPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The fitted size of a picture of w0 x h0 on the screen: a picture wider
// than high (w0 > h0) spans the screen's width, any other its height, the
// other side scaled in proportion (single precision). The rule compares the
// picture's sides with each other, not its proportions with the screen's,
// so a 5:4 picture on a 4:3 screen comes out taller than the screen.
struct FittedSize {
  float width = 0.0f;
  float height = 0.0f;
};
FittedSize FittedPictureSize(PictureSize natural, int screenPixelsX, int screenPixelsY);

// The fitted size in whole pixels (halves to even), centred on the screen:
// half of the leftover on each side, truncated toward zero.
OverlayPlacement PlaceOverlay(PictureSize natural, int screenPixelsX, int screenPixelsY);

// Stretches the whole picture onto display, which takes the placement's
// size, with the COLORONCOLOR rule (rows and columns dropped or repeated,
// no blending). The sizes come from the picture's natural size; picture may
// hold it decoded smaller, and is stretched from whatever size it has.
// A natural size of zero leaves display empty.
OverlayPlacement FitPicture(const Surface& picture, PictureSize natural, int screenPixelsX,
                            int screenPixelsY, Surface& display);

}  // namespace glyph
