#pragma once
#include <windows.h>

#include <memory>

#include "scr/startup/saver_state.h"
#include "scr/startup/startup_host.h"
#include "platform/services.h"
#include "platform/win32/dib_surface.h"
#include "scr/win32/overlay_window.h"
#include "scr/win32/saver_load_ahead.h"
#include "scr/win32/window_routing.h"
#include "saver/saver_screen.h"

namespace glyph::win32 {

// The full-screen saver window "Glyphorama_S": a borderless popup over the
// whole screen, topmost, not in the task bar. The art is printed into a
// screen-sized DIB, which WM_PAINT copies to the window. The next picture
// is decoded in the background while the current one is shown. The slide cycle,
// the conversions and the exit rules are SaverScreen's; this class gives
// them a window, the one-second timer and the overlay.
//
// When the window is destroyed after it has been shown, the program's
// message loop is told to end.
class SaverWindow final : public WindowHandler, public SaverView {
 public:
  SaverWindow(HINSTANCE instance, SaverState& state, HostServices& services,
              const SaverOptions& options);
  ~SaverWindow() override;
  SaverWindow(const SaverWindow&) = delete;
  SaverWindow& operator=(const SaverWindow&) = delete;

  // Creates the window, hidden, and prints the first picture's art. False
  // when no picture can be loaded (or no window made); nothing is left open.
  bool Load();
  // Shows the window topmost, opens the overlay and starts the slide timer.
  void Show();

  HWND Handle() const { return window_; }
  const SaverScreen& Screen() const { return screen_; }
  OverlayWindow* Overlay() const { return overlay_.get(); }

  // SaverView
  void ShowTopmost() override;
  void ArtChanged() override;
  void LoadOverlay() override;
  void StartSlideTimer() override;
  void EndProgram() override;

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr wchar_t kClassName[] = L"GlyphoramaSaver";

 private:
  static constexpr UINT_PTR kSlideTimer = 1;

  HINSTANCE instance_;
  SaverState& state_;
  bool mouseMovesEnd_;
  HWND window_ = nullptr;
  bool shown_ = false;
  DibSurface original_, resized_, charScan_, art_;
  SaverLoadAhead pictures_;  // decodes the next picture while one is shown
  SaverScreen screen_;
  std::unique_ptr<OverlayWindow> overlay_;
};

}  // namespace glyph::win32
