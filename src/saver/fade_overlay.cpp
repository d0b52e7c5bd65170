/*
 * Runs the fade as a state machine that owns no timer: the caller passes the time into Load and
 * Run, and asks NextDeadline when to call Run again. Run ends a pause that is over, then hands a
 * due step to the fade-in or fade-out code, which moves fadeAlpha_, phase_ and stepDue_ on
 * together. Load has to come first, since an idle overlay has no deadline. Finishing or exit input
 * clears stepDue_, after which Run does nothing.
 */
#include "saver/fade_overlay.h"

namespace glyph {

FadeOverlay::FadeOverlay(const SaverSettings& settings, OverlayView& view, FadeListener& listener,
                         bool mouseMovesEnd, SaverDelay pause)
    : settings_(settings),
      view_(view),
      listener_(listener),
      exitWatch_(mouseMovesEnd),
      pause_(pause) {}

int FadeOverlay::IntervalFor(std::int16_t fadeSpeed) {
  // Zero passes through unchanged, and FirstStepAfter then gives no deadline, so the window is
  // never shown.
  return fadeSpeed < 0 ? kInitialIntervalMs : fadeSpeed;
}

std::optional<SaverTime> FadeOverlay::FirstStepAfter(SaverTime now) const {
  if (interval_ <= SaverDelay::zero()) return std::nullopt;
  return now + interval_;
}

void FadeOverlay::Load(const Surface& picture, PictureSize natural, int screenWidth,
                       int screenHeight, Surface& display, SaverTime now) {
  const OverlayPlacement placement =
      FitPicture(picture, natural, screenWidth, screenHeight, display);
  view_.Place(placement);
  fadeCycles_ = 0;
  fadeAlpha_ = 0;
  interval_ = SaverDelay(IntervalFor(settings_.fadeSpeed));
  phase_ = Phase::kFadingIn;
  stepDue_ = FirstStepAfter(now);
  view_.MakeTopmost();
}

void FadeOverlay::Refit(const Surface& picture, PictureSize natural, int screenWidth,
                        int screenHeight) {
  view_.Place(FitPicture(picture, natural, screenWidth, screenHeight, view_.Display()));
}

void FadeOverlay::Run(SaverTime now) {
  if (phase_ == Phase::kPausing) {
    if (now < pauseEnd_) return;
    EndPause();
  }
  // No return after EndPause: with a 100 ms interval stepDue_ passed during the pause, so the
  // first fade-in step runs in this same call. A finished overlay stops here because its stepDue_
  // is empty.
  if (!stepDue_ || *stepDue_ > now) return;
  if (phase_ == Phase::kFadingIn) {
    FadeInStep(now);
  } else if (phase_ == Phase::kFadingOut) {
    FadeOutStep(now);
  }
}

std::optional<SaverTime> FadeOverlay::NextDeadline() const {
  switch (phase_) {
    // stepDue_ may lie earlier than this, but Run refuses steps until the pause is over.
    case Phase::kPausing: return pauseEnd_;
    case Phase::kFadingIn:
    case Phase::kFadingOut: return stepDue_;
    default: return std::nullopt;
  }
}

void FadeOverlay::FadeInStep(SaverTime now) {
  fadeAlpha_ = static_cast<std::int16_t>(fadeAlpha_ + kStep);
  if (fadeAlpha_ >= 255) {
    fadeAlpha_ = 255;
    phase_ = Phase::kFadingOut;
    stepDue_ = FirstStepAfter(now);
  } else {
    // Counts from the due time, not from now: due at 100 with interval 40 but run at 190, the next
    // step comes at 220.
    stepDue_ = NextPeriodicDeadline(*stepDue_, interval_, now);
  }
  // The opacity comes before showing, so the window is first seen at 10.
  ApplyOpacity();
  // Called at every fade-in step, so the view must accept being shown again.
  view_.Show();
}

void FadeOverlay::FadeOutStep(SaverTime now) {
  fadeAlpha_ = static_cast<std::int16_t>(fadeAlpha_ - kStep);
  // From 5 the subtraction gives -5, which the signed type holds until it is set to 0.
  if (fadeAlpha_ <= 1) {
    fadeAlpha_ = 0;
    ++fadeCycles_;
    // The window keeps its last opacity (5) through the pause; the fade-in
    // steps restart from the switch, so their interval runs meanwhile.
    phase_ = Phase::kPausing;
    pauseEnd_ = now + pause_;
    stepDue_ = FirstStepAfter(now);
    view_.PauseBegan(pause_);
    return;
  }
  stepDue_ = NextPeriodicDeadline(*stepDue_, interval_, now);
  ApplyOpacity();
}

void FadeOverlay::EndPause() {
  // FadeCount is read afresh here; 1 or less gives one cycle.
  if (fadeCycles_ >= settings_.fadeCount) {
    // Set before the calls below, so exit input arriving during them no longer ends the program.
    // view_ is used after the listener returns, so the listener must not destroy this overlay.
    phase_ = Phase::kFinished;
    stepDue_.reset();
    listener_.FadeFinished();
    view_.Unload();
    return;
  }
  phase_ = Phase::kFadingIn;
  ApplyOpacity();
}

void FadeOverlay::ApplyOpacity() { view_.SetOpacity(fadeAlpha_); }

void FadeOverlay::OnKey() { End(); }
void FadeOverlay::OnMouseButton() { End(); }
void FadeOverlay::OnMouseMove(float x, float y) {
  if (!Finished() && exitWatch_.MouseMoveEnds(x, y)) End();
}

void FadeOverlay::End() {
  if (Finished()) return;
  phase_ = Phase::kEnded;
  stepDue_.reset();
  view_.EndProgram();
}

}  // namespace glyph
