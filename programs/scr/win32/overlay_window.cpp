#include "scr/win32/overlay_window.h"

#include <utility>

#include "scr/startup/app_texts.h"

namespace glyph::win32 {

OverlayWindow::OverlayWindow(HINSTANCE instance, HWND owner, SaverState& state,
                             bool mouseMovesEnd, std::function<void()> endProgram)
    : instance_(instance),
      owner_(owner),
      endProgram_(std::move(endProgram)),
      fade_(state, *this, mouseMovesEnd) {}

OverlayWindow::~OverlayWindow() { Destroy(); }

bool OverlayWindow::Load(const Surface& picture, PictureSize natural) {
  if (!RegisterHandlerClass(instance_, kClassName)) return false;
  window_ = CreateHandledWindow(instance_, WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                kClassName, kOverlayCaption, WS_POPUP, 0, 0, 0, 0, owner_, this);
  if (!window_) return false;
  fade_.Load(picture, natural, display_);
  return true;
}

void OverlayWindow::Destroy() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

void OverlayWindow::Place(const OverlayPlacement& placement) {
  SetWindowPos(window_, nullptr, placement.left, placement.top, placement.width,
               placement.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void OverlayWindow::StartFadeInTimer(int intervalMs) {
  // An interval of 0 never ticks (the system would round it up to its
  // shortest interval instead).
  if (intervalMs > 0) SetTimer(window_, kFadeInTimer, static_cast<UINT>(intervalMs), nullptr);
}
void OverlayWindow::StopFadeInTimer() { KillTimer(window_, kFadeInTimer); }
void OverlayWindow::StartFadeOutTimer(int intervalMs) {
  if (intervalMs > 0) SetTimer(window_, kFadeOutTimer, static_cast<UINT>(intervalMs), nullptr);
}
void OverlayWindow::StopFadeOutTimer() { KillTimer(window_, kFadeOutTimer); }

void OverlayWindow::MakeTopmost() {
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void OverlayWindow::SetOpacity(int alpha) {
  SetWindowLongPtrW(window_, GWL_EXSTYLE, GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_LAYERED);
  SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void OverlayWindow::Show() {
  if (IsWindowVisible(window_)) return;
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  UpdateWindow(window_);
}

// The whole program waits, as the fading is meant to: input that arrives
// meanwhile stays queued and is handled afterwards.
void OverlayWindow::Pause(int ms) { Sleep(static_cast<DWORD>(ms)); }

void OverlayWindow::Unload() { Destroy(); }

void OverlayWindow::EndProgram() {
  if (endProgram_) endProgram_();
}

LRESULT OverlayWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (RouteExitInput(message, lParam, fade_)) return 0;
  switch (message) {
    case WM_PAINT:
      PaintFromDc(window, display_.Dc());
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETMINMAXINFO: {
      // A fitted picture may be taller or wider than the screen; the window
      // must be allowed that size.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMaxTrackSize = {32767, 32767};
      info->ptMaxSize = {32767, 32767};
      return 0;
    }
    case WM_TIMER:
      if (wParam == kFadeInTimer) fade_.OnFadeInTick();
      if (wParam == kFadeOutTimer) fade_.OnFadeOutTick();
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCDESTROY:
      window_ = nullptr;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace glyph::win32
