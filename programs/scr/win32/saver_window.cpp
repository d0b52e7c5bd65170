#include "scr/win32/saver_window.h"

#include "scr/startup/app_texts.h"

namespace glyph::win32 {
namespace {

Colour SystemColour(int index) { return static_cast<Colour>(GetSysColor(index)); }

}  // namespace

SaverWindow::SaverWindow(HINSTANCE instance, SaverState& state, HostServices& services,
                         const SaverOptions& options)
    : instance_(instance),
      state_(state),
      mouseMovesEnd_(options.mouseMovesEnd),
      pictures_(services.pictures),
      screen_(state, services.text, pictures_, services.random,
              SaverSurfaces{original_, resized_, charScan_, art_}, *this, options.mouseMovesEnd,
              SystemColour(COLOR_WINDOW), SystemColour(COLOR_WINDOWTEXT), &pictures_) {}

SaverWindow::~SaverWindow() {
  overlay_.reset();
  if (window_) DestroyWindow(window_);
}

bool SaverWindow::Load() {
  if (!RegisterHandlerClass(instance_, kClassName)) return false;
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  // Topmost from the start, so that it is never seen below another window.
  window_ = CreateHandledWindow(instance_, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName,
                                kSaverCaption, WS_POPUP, 0, 0, width, height, nullptr, this);
  if (!window_) return false;
  if (!screen_.Load(width, height)) {
    DestroyWindow(window_);
    return false;
  }
  return true;
}

void SaverWindow::Show() { screen_.Show(); }

void SaverWindow::ShowTopmost() {
  ShowWindow(window_, SW_SHOWNORMAL);
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  SetForegroundWindow(window_);
  SetFocus(window_);
  UpdateWindow(window_);
  shown_ = true;
}

void SaverWindow::ArtChanged() {
  if (!window_) return;
  // Drawn at once when shown, so the new art stands on the screen before
  // the overlay starts over.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | (shown_ ? RDW_UPDATENOW : 0));
}

void SaverWindow::LoadOverlay() {
  overlay_ = std::make_unique<OverlayWindow>(instance_, window_, state_, mouseMovesEnd_,
                                             [this] { EndProgram(); });
  if (!overlay_->Load(screen_.Picture(), screen_.NaturalSize())) {
    // Without its overlay the picture would never be done: go on to the next.
    overlay_.reset();
    state_.nextPictureDue = true;
  }
}

void SaverWindow::StartSlideTimer() {
  SetTimer(window_, kSlideTimer, SaverScreen::kSlideIntervalMs, nullptr);
}

void SaverWindow::EndProgram() {
  if (!window_) return;
  KillTimer(window_, kSlideTimer);
  if (overlay_) overlay_->Destroy();
  DestroyWindow(window_);
}

LRESULT SaverWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (RouteExitInput(message, lParam, screen_)) return 0;
  switch (message) {
    case WM_PAINT:
      PaintFromDc(window, art_.Dc());
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      if (wParam == kSlideTimer) screen_.OnSlideTimer();
      return 0;
    case WM_SYSCOMMAND:
      // The system asks the running saver to start the saver again: there
      // is nothing to start.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    case WM_DESTROY:
      if (shown_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace glyph::win32
