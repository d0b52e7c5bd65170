#include "x11/show/picture_pace.h"

#include <algorithm>

#include "saver/fade_overlay.h"
#include "saver/saver_screen.h"

namespace glyph::x11 {

SaverDelay PauseForDuration(SaverDelay duration, int fadeCount, SaverDelay interval) {
  if (interval <= SaverDelay::zero()) return FadeOverlay::kPause;
  const int cycles = std::max(1, fadeCount);
  // The first cycle's 52 intervals run from the overlay's opening, each
  // later cycle's 51 right after the pause before it.
  const SaverDelay steps = (51 * cycles + 1) * interval;
  const SaverDelay budget = duration - SaverScreen::kSlideInterval / 2 - steps;
  return std::max(SaverDelay::zero(), budget / cycles);
}

}  // namespace glyph::x11
