#pragma once
#include <cstdint>

#include "scr/startup/saver_state.h"
#include "platform/pictures.h"
#include "base/surface.h"
#include "saver/exit_watch.h"
#include "saver/fit_picture.h"

namespace glyph {

// What the fading overlay asks of its window.
class OverlayView {
 public:
  virtual ~OverlayView() = default;
  // Gives the window its place and size on the screen (it stays hidden).
  virtual void Place(const OverlayPlacement& placement) = 0;
  // Starts (or restarts) a fade timer with an interval in ms, or stops it.
  // An interval of 0 never ticks.
  virtual void StartFadeInTimer(int intervalMs) = 0;
  virtual void StopFadeInTimer() = 0;
  virtual void StartFadeOutTimer(int intervalMs) = 0;
  virtual void StopFadeOutTimer() = 0;
  // Puts the window above every other window without activating it.
  virtual void MakeTopmost() = 0;
  // The window's layered opacity, 0 transparent to 255 opaque.
  virtual void SetOpacity(int alpha) = 0;
  // Shows the window without taking the keyboard focus.
  virtual void Show() = 0;
  // Waits the given time; no input is handled meanwhile, input that arrives
  // is handled after it.
  virtual void Pause(int ms) = 0;
  // Closes the overlay window (the program goes on).
  virtual void Unload() = 0;
  // Ends the program at once: every window goes and no handler runs.
  virtual void EndProgram() = 0;
};

// The overlay that fades the real picture in and out over the art. One is
// made for every picture shown and starts with fresh fields.
//
// Each cycle sets the opacity 10, 20, ..., 250, then 255 (26 fade-in
// ticks), then 245, 235, ..., 5 (25 fade-out ticks); the tick after that
// pauses 1000 ms at opacity 5 and counts the cycle. After FadeCount cycles
// (one at least) it sets NextPictureDue and closes; otherwise the opacity
// goes to 0 and the next cycle starts.
class FadeOverlay {
 public:
  static constexpr int kStep = 10;
  static constexpr int kPauseMs = 1000;
  // The timers' interval when FadeSpeed is negative (no interval can be
  // negative, so the initial one stays).
  static constexpr int kInitialIntervalMs = 100;

  FadeOverlay(SaverState& state, OverlayView& view, bool mouseMovesEnd);

  // The load: fits the picture onto display, places the window centred,
  // starts the fade-in timer at FadeSpeed ms and makes the window topmost.
  // The window stays hidden until the first fade-in tick.
  void Load(const Surface& picture, PictureSize natural, Surface& display);

  void OnFadeInTick();
  void OnFadeOutTick();

  // Exit input over the overlay.
  void OnKey();
  void OnMouseButton();
  void OnMouseMove(float x, float y);

  // The timer interval a FadeSpeed gives: 0 never ticks.
  static int IntervalFor(std::int16_t fadeSpeed);

  std::int16_t FadeAlpha() const { return fadeAlpha_; }
  std::int16_t FadeCycles() const { return fadeCycles_; }
  bool Finished() const { return finished_; }

 private:
  void ApplyOpacity();
  void End();

  SaverState& state_;
  OverlayView& view_;
  ExitWatch exitWatch_;
  std::int16_t fadeAlpha_ = 0;
  std::int16_t fadeCycles_ = 0;
  int interval_ = kInitialIntervalMs;
  bool fadeInRunning_ = false;
  bool fadeOutRunning_ = false;
  bool finished_ = false;  // closed or ended: later events change nothing
};

}  // namespace glyph
