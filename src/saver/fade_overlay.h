#pragma once
#include <cstdint>
#include <optional>

#include "base/surface.h"
#include "platform/pictures.h"
#include "saver/exit_watch.h"
#include "saver/fit_picture.h"
#include "saver/saver_clock.h"
#include "saver/saver_settings.h"

namespace glyph {

// What the fading overlay asks of its window. The opacity is the overlay's
// visible state: a window system with layered windows gives it to the
// window; another blends the display surface over the art by it.
class OverlayView {
 public:
  virtual ~OverlayView() = default;
  // The surface the fitted picture is stretched onto, which the window shows.
  virtual Surface& Display() = 0;
  // Gives the window its place and size on the screen (it stays hidden).
  virtual void Place(const OverlayPlacement& placement) = 0;
  // Puts the window above every other window without activating it.
  virtual void MakeTopmost() = 0;
  // The overlay's opacity, 0 transparent to 255 opaque.
  virtual void SetOpacity(int alpha) = 0;
  // Shows the window without taking the keyboard focus.
  virtual void Show() = 0;
  // A fade-out has ended and the pause after it begins; the opacity stays
  // as it was. The overlay keeps the pause's deadline itself, so a view may
  // return at once; one that must hold the whole program still (as the
  // Windows saver does, input waiting until afterwards) may wait here.
  virtual void PauseBegan(SaverDelay length) = 0;
  // Closes the overlay window (the program goes on).
  virtual void Unload() = 0;
  // Ends the program at once: every window goes and no handler runs.
  virtual void EndProgram() = 0;
};

// Told when an overlay has finished its cycles: the next picture is due.
class FadeListener {
 public:
  virtual ~FadeListener() = default;
  virtual void FadeFinished() = 0;
};

// The overlay that fades the real picture in and out over the art. One is
// made for every picture shown and starts with fresh fields.
//
// Each cycle sets the opacity 10, 20, ..., 250, then 255 (26 fade-in
// steps), then 245, 235, ..., 5 (25 fade-out steps); the step after that
// begins a pause of 1000 ms at opacity 5 and counts the cycle. After
// FadeCount cycles (one at least) the listener hears that the overlay is
// done and the window closes; otherwise the opacity goes to 0 and the next
// cycle starts.
//
// The steps come FadeSpeed ms apart, as the ticks of a repeating timer: a
// step that runs late runs once and the next keeps the phase. Switching
// between fading in and out starts the other step one interval after the
// switch; at the end of a fade-out that interval runs during the pause, so
// with intervals below 1000 ms the next fade-in step follows the pause at
// once. FadeSpeed 0 never steps; a negative one steps every 100 ms.
class FadeOverlay {
 public:
  enum class Phase { kIdle, kFadingIn, kFadingOut, kPausing, kFinished, kEnded };

  static constexpr int kStep = 10;
  static constexpr SaverDelay kPause{1000};
  // The interval when FadeSpeed is negative.
  static constexpr int kInitialIntervalMs = 100;

  // settings are read as the overlay goes: FadeSpeed at the load, FadeCount
  // at the end of every fade-out. pause is the length of the pause after
  // each fade-out: kPause, as the Windows saver keeps it, unless a program
  // spreads its fades over a time of its own.
  FadeOverlay(const SaverSettings& settings, OverlayView& view, FadeListener& listener,
              bool mouseMovesEnd, SaverDelay pause = kPause);

  // The load at `now`: fits the picture onto display for a screen of
  // screenWidth x screenHeight, places the window centred, makes it
  // topmost and starts fading in. The window stays hidden until the first
  // fade-in step, one interval later.
  void Load(const Surface& picture, PictureSize natural, int screenWidth, int screenHeight,
            Surface& display, SaverTime now);

  // The screen has a new size: fits the picture onto the display again and
  // places the window anew. The phase, the opacity, the cycles and the
  // deadlines stay as they are.
  void Refit(const Surface& picture, PictureSize natural, int screenWidth, int screenHeight);

  // Does what is due at `now`: the end of the pause, then at most one fade
  // step. Nothing before its time, nothing once finished or ended.
  void Run(SaverTime now);
  // When Run next has something to do; nothing when it never will.
  std::optional<SaverTime> NextDeadline() const;

  // Exit input over the overlay.
  void OnKey();
  void OnMouseButton();
  void OnMouseMove(float x, float y);

  // The step interval in ms that a FadeSpeed gives: 0 never steps.
  static int IntervalFor(std::int16_t fadeSpeed);

  Phase CurrentPhase() const { return phase_; }
  std::int16_t FadeAlpha() const { return fadeAlpha_; }
  std::int16_t FadeCycles() const { return fadeCycles_; }
  // Closed after its last cycle, or the program ended: nothing more runs.
  bool Finished() const { return phase_ == Phase::kFinished || phase_ == Phase::kEnded; }

 private:
  void FadeInStep(SaverTime now);
  void FadeOutStep(SaverTime now);
  void EndPause();
  // The first step after a switch at `now`; none when the interval is 0.
  std::optional<SaverTime> FirstStepAfter(SaverTime now) const;
  void ApplyOpacity();
  void End();

  const SaverSettings& settings_;
  OverlayView& view_;
  FadeListener& listener_;
  ExitWatch exitWatch_;
  Phase phase_ = Phase::kIdle;
  std::int16_t fadeAlpha_ = 0;
  std::int16_t fadeCycles_ = 0;
  SaverDelay interval_{kInitialIntervalMs};
  std::optional<SaverTime> stepDue_;  // the next fade step
  SaverTime pauseEnd_{};
  SaverDelay pause_;
};

}  // namespace glyph
