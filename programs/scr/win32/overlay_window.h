#pragma once
#include <windows.h>

#include <functional>

#include "scr/startup/saver_state.h"
#include "platform/pictures.h"
#include "platform/win32/dib_surface.h"
#include "scr/win32/window_routing.h"
#include "saver/fade_overlay.h"

namespace glyph::win32 {

// The layered window "Glyphorama_G" that fades the real picture in and out
// over the art: topmost, owned by the saver window, never in the task bar,
// hidden until the first fade-in step. The fading itself is FadeOverlay's;
// this class gives it a window, two timers and the pause.
//
// The overlay never takes the keyboard focus, so keys keep reaching the
// saver window, which ends the program on them as the overlay would.
class OverlayWindow final : public WindowHandler, public OverlayView {
 public:
  // endProgram ends the whole program (the saver window's end).
  OverlayWindow(HINSTANCE instance, HWND owner, SaverState& state, bool mouseMovesEnd,
                std::function<void()> endProgram);
  ~OverlayWindow() override;
  OverlayWindow(const OverlayWindow&) = delete;
  OverlayWindow& operator=(const OverlayWindow&) = delete;

  // Creates the window (hidden) and runs the load: fits the picture, places
  // the window centred and starts fading. False when the window could not
  // be made; the saver then goes on without an overlay for this picture.
  bool Load(const Surface& picture, PictureSize natural);
  // Closes the window now, if it is still there.
  void Destroy();

  HWND Handle() const { return window_; }
  const FadeOverlay& Fade() const { return fade_; }

  // OverlayView
  void Place(const OverlayPlacement& placement) override;
  void StartFadeInTimer(int intervalMs) override;
  void StopFadeInTimer() override;
  void StartFadeOutTimer(int intervalMs) override;
  void StopFadeOutTimer() override;
  void MakeTopmost() override;
  void SetOpacity(int alpha) override;
  void Show() override;
  void Pause(int ms) override;
  void Unload() override;
  void EndProgram() override;

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr wchar_t kClassName[] = L"GlyphoramaOverlay";

 private:
  static constexpr UINT_PTR kFadeInTimer = 1;
  static constexpr UINT_PTR kFadeOutTimer = 2;

  HINSTANCE instance_;
  HWND owner_;
  HWND window_ = nullptr;
  std::function<void()> endProgram_;
  DibSurface display_;
  FadeOverlay fade_;
};

}  // namespace glyph::win32
