#include "scr/win32/overlay_window.h"

#include <utility>

#include "saver/monitor_covers.h"
#include "scr/startup/app_texts.h"

namespace glyph::win32 {

OverlayWindow::OverlayWindow(HINSTANCE instance, HWND owner, SaverScreen& screen,
                             std::function<void()> endProgram)
    : instance_(instance), owner_(owner), input_{screen}, endProgram_(std::move(endProgram)) {}

OverlayWindow::~OverlayWindow() { Destroy(); }

bool OverlayWindow::Create() {
  if (!RegisterHandlerClass(instance_, kClassName)) return false;
  window_ = CreateHandledWindow(instance_, WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                kClassName, kOverlayCaption, WS_POPUP, 0, 0, 0, 0, owner_, this);
  return window_ != nullptr;
}

void OverlayWindow::Destroy() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

void OverlayWindow::Place(const OverlayPlacement& placement) {
  SetWindowPos(window_, nullptr, placement.left, placement.top, placement.width,
               placement.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // A picture fitted larger than the screen is cut at the primary
  // monitor's edges, as a single screen cuts it, so that it never shows on
  // a monitor beside it.
  const MonitorArea screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           true};
  const MonitorArea visible =
      VisiblePart(placement.left, placement.top, placement.width, placement.height, screen);
  const bool whole = visible == MonitorArea{0, 0, placement.width, placement.height};
  HRGN region = whole ? nullptr
                      : CreateRectRgn(visible.left, visible.top, visible.right, visible.bottom);
  // The window owns the region from here on.
  SetWindowRgn(window_, region, TRUE);
}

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
void OverlayWindow::PauseBegan(SaverDelay length) { Sleep(static_cast<DWORD>(length.count())); }

void OverlayWindow::Unload() { Destroy(); }

void OverlayWindow::EndProgram() {
  if (endProgram_) endProgram_();
}

LRESULT OverlayWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (RouteExitInput(message, lParam, input_)) return 0;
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
