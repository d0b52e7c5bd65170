#pragma once
#include "saver/saver_clock.h"

namespace glyph::x11 {

// The pause after each fade-out that keeps a picture on the screen for
// `duration`: its fadeCount cycles of steps `interval` apart, with this
// pause after each, end half a slide check before the duration is up, so
// that the check at its end brings the next picture. Zero when the fades
// alone take that long; FadeOverlay::kPause when nothing fades (interval 0).
SaverDelay PauseForDuration(SaverDelay duration, int fadeCount, SaverDelay interval);

}  // namespace glyph::x11
