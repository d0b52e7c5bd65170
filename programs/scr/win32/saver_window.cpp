#include "scr/win32/saver_window.h"

#include <algorithm>
#include <chrono>

#include "platform/win32/win32_pictures.h"
#include "saver/saver_art_font.h"
#include "scr/startup/app_texts.h"

namespace glyph::win32 {
namespace {

Colour SystemColour(int index) { return static_cast<Colour>(GetSysColor(index)); }

SaverLook WindowsLook() {
  return SaverLook{std::u16string(kSaverArtFont.face), kSaverArtFont.points,
                   SystemColour(COLOR_WINDOW), SystemColour(COLOR_WINDOWTEXT)};
}

// The load-ahead decodes into DIBs, which are handed over by swapping.
SaverLoadAhead::Handover DibHandover() {
  return [](Surface& prepared, Surface& target) {
    auto* from = dynamic_cast<DibSurface*>(&prepared);
    auto* to = dynamic_cast<DibSurface*>(&target);
    if (!from || !to) return SaverLoadAhead::CopyPicture(prepared, target);
    to->Swap(*from);
    return true;
  };
}

}  // namespace

SaverWindow::SaverWindow(HINSTANCE instance, const SaverSettings& settings, Catalogue& catalogue,
                         TextService& text, PictureLoader& pictures, RandomSource& random,
                         const SaverOptions& options)
    : instance_(instance),
      // The worker's loader lives and ends on its thread (the system's
      // picture object needs COM there).
      pictures_(pictures, [] { return std::make_unique<Win32PictureLoader>(); },
                [] { return std::make_unique<DibSurface>(); }, DibHandover()),
      screen_(settings, catalogue, text, pictures_, random,
              SaverSurfaces{original_, resized_, charScan_, art_}, *this, WindowsLook(),
              options.mouseMovesEnd, &pictures_),
      covers_(instance, screen_) {}

SaverWindow::~SaverWindow() {
  covers_.CloseAll();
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

void SaverWindow::Show() {
  const SaverTime now = SaverClock::now();
  Schedule(now, screen_.Start(now));
}

void SaverWindow::RunAt(SaverTime now) { Schedule(now, screen_.Run(now)); }

void SaverWindow::Schedule(SaverTime now, SaverDelay delay) {
  if (!window_) return;
  if (delay == kNeverDue) {
    KillTimer(window_, kSaverTimer);
    return;
  }
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(now + delay - SaverClock::now());
  // A timer message comes after the input and painting already queued, as
  // every step of the saver did when each had a timer of its own; the
  // system makes a shorter delay its shortest interval.
  const auto ms = std::clamp<std::chrono::milliseconds::rep>(left.count(), 1, USER_TIMER_MAXIMUM);
  SetTimer(window_, kSaverTimer, static_cast<UINT>(ms), nullptr);
}

void SaverWindow::ShowTopmost() {
  ShowWindow(window_, SW_SHOWNORMAL);
  SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  SetForegroundWindow(window_);
  SetFocus(window_);
  UpdateWindow(window_);
  shown_ = true;
  FollowMonitors();
  SetTimer(window_, kMonitorTimer, kMonitorCheckMs, nullptr);
}

void SaverWindow::FollowMonitors() {
  if (window_ && shown_) covers_.Follow(SystemMonitors(), window_);
}

void SaverWindow::ArtChanged() {
  if (!window_) return;
  // Drawn at once when shown, so the new art stands on the screen before
  // the overlay starts over.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | (shown_ ? RDW_UPDATENOW : 0));
}

OverlayView* SaverWindow::OpenOverlay() {
  overlay_.reset();
  overlay_ = std::make_unique<OverlayWindow>(instance_, window_, screen_, [this] { EndProgram(); });
  if (!overlay_->Create()) {
    overlay_.reset();
    return nullptr;
  }
  return overlay_.get();
}

void SaverWindow::EndProgram() {
  if (!window_) return;
  KillTimer(window_, kSaverTimer);
  KillTimer(window_, kMonitorTimer);
  covers_.CloseAll();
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
      if (wParam == kSaverTimer) RunAt(SaverClock::now());
      if (wParam == kMonitorTimer) FollowMonitors();
      return 0;
    case WM_DISPLAYCHANGE:
      // A monitor came, went or changed: the covers follow.
      FollowMonitors();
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
