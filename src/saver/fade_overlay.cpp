/*
 * Runs the fade as two timer-driven halves that hand over to each other, sharing one opacity value
 * and one interval. Load must come first, since it sets the interval and starts the fade-in half.
 * Once the set number of cycles is done it raises nextPictureDue in the shared state and unloads
 * its window; exit input ends the program instead.
 */
#include "saver/fade_overlay.h"

namespace glyph {

FadeOverlay::FadeOverlay(SaverState& state, OverlayView& view, bool mouseMovesEnd)
    : state_(state), view_(view), exitWatch_(mouseMovesEnd) {}

int FadeOverlay::IntervalFor(std::int16_t fadeSpeed) {
  return fadeSpeed < 0 ? kInitialIntervalMs : fadeSpeed;
}

void FadeOverlay::Load(const Surface& picture, PictureSize natural, Surface& display) {
  const OverlayPlacement placement =
      FitPicture(picture, natural, state_.screenPixelsX, state_.screenPixelsY, display);
  view_.Place(placement);
  fadeCycles_ = 0;
  fadeAlpha_ = 0;
  interval_ = IntervalFor(state_.fadeSpeed);
  fadeInRunning_ = true;
  view_.StartFadeInTimer(interval_);
  fadeOutRunning_ = false;
  view_.StopFadeOutTimer();
  view_.MakeTopmost();
}

void FadeOverlay::OnFadeInTick() {
  if (finished_ || !fadeInRunning_) return;
  fadeAlpha_ = static_cast<std::int16_t>(fadeAlpha_ + kStep);
  // The 26th tick reaches 260, which is cut to 255 before the fade-out half takes over.
  if (fadeAlpha_ >= 255) {
    fadeAlpha_ = 255;
    fadeInRunning_ = false;
    view_.StopFadeInTimer();
    fadeOutRunning_ = true;
    view_.StartFadeOutTimer(interval_);
  }
  // The opacity comes before showing, so the window is first seen at 10.
  ApplyOpacity();
  view_.Show();
}

void FadeOverlay::OnFadeOutTick() {
  if (finished_ || !fadeOutRunning_) return;
  fadeAlpha_ = static_cast<std::int16_t>(fadeAlpha_ - kStep);
  // From 255 the steps come down to 5; the next gives -5, which becomes 0 for the coming fade-in.
  if (fadeAlpha_ <= 1) {
    fadeAlpha_ = 0;
    fadeInRunning_ = true;
    view_.StartFadeInTimer(interval_);
    fadeOutRunning_ = false;
    view_.StopFadeOutTimer();
    ++fadeCycles_;
    // The window keeps its last opacity (5) through the pause.
    view_.Pause(kPauseMs);
    // FadeCount is read afresh here; 1 or less gives one cycle.
    if (fadeCycles_ >= state_.fadeCount) {
      state_.nextPictureDue = true;
      // Set before unloading, because the fade-in timer was restarted above and its ticks must
      // find nothing to do.
      finished_ = true;
      view_.Unload();
      return;
    }
  }
  ApplyOpacity();
}

void FadeOverlay::ApplyOpacity() { view_.SetOpacity(fadeAlpha_); }

void FadeOverlay::OnKey() { End(); }
void FadeOverlay::OnMouseButton() { End(); }
void FadeOverlay::OnMouseMove(float x, float y) {
  if (!finished_ && exitWatch_.MouseMoveEnds(x, y)) End();
}

void FadeOverlay::End() {
  if (finished_) return;
  finished_ = true;
  view_.EndProgram();
}

}  // namespace glyph
