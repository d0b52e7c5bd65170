#pragma once
#include <windows.h>

#include <memory>

#include "base/random.h"
#include "catalog/catalogue.h"
#include "platform/pictures.h"
#include "platform/text.h"
#include "platform/win32/dib_surface.h"
#include "saver/saver_load_ahead.h"
#include "saver/saver_screen.h"
#include "saver/saver_settings.h"
#include "scr/startup/startup_host.h"
#include "scr/win32/monitor_covers.h"
#include "scr/win32/overlay_window.h"
#include "scr/win32/window_routing.h"

namespace glyph::win32 {

// The full-screen saver window "Glyphorama_S": a borderless popup over the
// whole screen, topmost, not in the task bar. The art is printed into a
// screen-sized DIB, which WM_PAINT copies to the window. The next picture
// is decoded in the background while the current one is shown. The slide
// cycle, the fading, the conversions and the exit rules are SaverScreen's;
// this class gives them a window, the overlay window and one timer, set
// each time for the delay the saver asks.
//
// When the window is destroyed after it has been shown, the program's
// message loop is told to end.
class SaverWindow final : public WindowHandler, public SaverView {
 public:
  // settings and catalogue must outlive the window.
  SaverWindow(HINSTANCE instance, const SaverSettings& settings, Catalogue& catalogue,
              TextService& text, PictureLoader& pictures, RandomSource& random,
              const SaverOptions& options);
  ~SaverWindow() override;
  SaverWindow(const SaverWindow&) = delete;
  SaverWindow& operator=(const SaverWindow&) = delete;

  // Creates the window, hidden, and prints the first picture's art. False
  // when no picture can be loaded (or no window made); nothing is left open.
  bool Load();
  // Shows the window topmost, opens the overlay and starts the saver's timer.
  void Show();
  // Runs the saver as if its timer had come at `now` (for the benches).
  void RunAt(SaverTime now);

  HWND Handle() const { return window_; }
  const SaverScreen& Screen() const { return screen_; }
  SaverScreen& Screen() { return screen_; }
  OverlayWindow* Overlay() const { return overlay_.get(); }

  // SaverView
  void ShowTopmost() override;
  void ArtChanged() override;
  OverlayView* OpenOverlay() override;
  void EndProgram() override;

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr wchar_t kClassName[] = L"GlyphoramaSaver";

 private:
  static constexpr UINT_PTR kSaverTimer = 1;
  // Looks at the monitors now and then: not every system tells a running
  // program that one came or went (Wine does not send WM_DISPLAYCHANGE).
  static constexpr UINT_PTR kMonitorTimer = 2;
  static constexpr UINT kMonitorCheckMs = 1000;

  void FollowMonitors();

  // Sets the timer for a delay the saver gave at `now`; a step that held
  // the thread meanwhile (the pause, a conversion) has used part of it.
  void Schedule(SaverTime now, SaverDelay delay);

  HINSTANCE instance_;
  HWND window_ = nullptr;
  bool shown_ = false;
  DibSurface original_, resized_, charScan_, art_;
  SaverLoadAhead pictures_;  // decodes the next picture while one is shown
  SaverScreen screen_;
  std::unique_ptr<OverlayWindow> overlay_;
  MonitorCovers covers_;  // the other monitors, black
};

}  // namespace glyph::win32
