#pragma once
#include "base/surface.h"
#include "saver/fit_picture.h"
#include "x11/show/grey_art.h"

namespace glyph::x11 {

// Draws the frame the window shows: the art, with the fading picture
// blended over it where it stands. It remembers which part the picture
// covered and how opaque, so that each step redraws only what changed.
class FrameComposer {
 public:
  // Brings frame up to date with art and picture at placement and opacity
  // (0: no picture) and returns the part of it that changed: the whole
  // frame when `everything` (new art, an exposure, a new size), else where
  // the picture stood before or stands now. Art and frame have the same
  // size; every pixel written comes from the art and the picture, never
  // from what the frame held.
  Rect Compose(const Surface& art, const Surface& picture, OverlayPlacement placement, int opacity,
               bool everything, Surface& frame);

  int ShownOpacity() const { return shownOpacity_; }

 private:
  Rect Blend(const Surface& art, const Surface& picture, OverlayPlacement placement, int opacity,
             Surface& frame);

  Rect shownArea_;  // the part of the frame the picture covers now
  int shownOpacity_ = 0;
  // The art as grey levels, taken at the first step of a fade over new
  // art (off the slide's path); stale after everything was drawn again.
  GreyArt grey_;
  bool greyStale_ = true;
  bool artIsGrey_ = false;
};

}  // namespace glyph::x11
