#pragma once
#include <windows.h>

#include <functional>

#include "platform/win32/dib_surface.h"
#include "saver/fade_overlay.h"
#include "saver/saver_screen.h"
#include "scr/win32/window_routing.h"

namespace glyph::win32 {

// The layered window "Glyphorama_G" that fades the real picture in and out
// over the art: topmost, owned by the saver window, never in the task bar,
// hidden until the first fade-in step. The fading itself is the saver's
// (FadeOverlay, run from the saver window's timer); this class gives it a
// window, its opacity and the pause, which holds the whole program still.
//
// The overlay never takes the keyboard focus, so keys keep reaching the
// saver window, which ends the program on them as the overlay would.
class OverlayWindow final : public WindowHandler, public OverlayView {
 public:
  // Exit input over the window goes to the screen's overlay; endProgram
  // ends the whole program (the saver window's end).
  OverlayWindow(HINSTANCE instance, HWND owner, SaverScreen& screen,
                std::function<void()> endProgram);
  ~OverlayWindow() override;
  OverlayWindow(const OverlayWindow&) = delete;
  OverlayWindow& operator=(const OverlayWindow&) = delete;

  // Creates the window, hidden. False when it could not be made.
  bool Create();
  // Closes the window now, if it is still there.
  void Destroy();

  HWND Handle() const { return window_; }

  // OverlayView
  Surface& Display() override { return display_; }
  void Place(const OverlayPlacement& placement) override;
  void MakeTopmost() override;
  void SetOpacity(int alpha) override;
  void Show() override;
  void PauseBegan(SaverDelay length) override;
  void Unload() override;
  void EndProgram() override;

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr wchar_t kClassName[] = L"GlyphoramaOverlay";

 private:
  // Exit input over this window, to the overlay's own exit rules.
  struct OverlayInput {
    SaverScreen& screen;
    void OnKey() { screen.OnOverlayKey(); }
    void OnMouseButton() { screen.OnOverlayMouseButton(); }
    void OnMouseMove(float x, float y) { screen.OnOverlayMouseMove(x, y); }
  };

  HINSTANCE instance_;
  HWND owner_;
  HWND window_ = nullptr;
  OverlayInput input_;
  std::function<void()> endProgram_;
  DibSurface display_;
};

}  // namespace glyph::win32
