/*
 * Keeps a black popup window on each monitor area that the cover plan asks for and passes input
 * over it to the saver's screen. Follow compares the areas already covered with the wanted ones,
 * closes the stale covers and then opens the new ones. A cover owns its window, so taking it out
 * of the list also destroys the window. The window is created with its cover's address, which
 * holding the covers by unique_ptr keeps fixed while the vector grows or shifts.
 */
#include "scr/win32/monitor_covers.h"

namespace glyph::win32 {
namespace {

// `list` carries a pointer to the caller's vector, which is still alive because
// EnumDisplayMonitors makes its callbacks before it returns. A monitor whose details cannot be
// read is skipped, and TRUE keeps the enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<MonitorArea>*>(list)->push_back(
        {r.left, r.top, r.right, r.bottom, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

}  // namespace

std::vector<MonitorArea> SystemMonitors() {
  std::vector<MonitorArea> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// One cover: its window and the monitor area it stands on.
class MonitorCovers::Cover final : public WindowHandler {
 public:
  Cover(const MonitorArea& area, SaverScreen& screen) : area_(area), screen_(screen) {}
  ~Cover() override {
    // Null when Open failed or WM_NCDESTROY has already come, so a dead handle is not destroyed
    // again.
    if (window_) DestroyWindow(window_);
  }
  Cover(const Cover&) = delete;
  Cover& operator=(const Cover&) = delete;

  bool Open(HINSTANCE instance, HWND saver) {
    window_ = CreateHandledWindow(instance, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, u"",
                                  WS_POPUP, area_.left, area_.top, area_.Width(),
                                  area_.Height(), nullptr, this);
    if (!window_) return false;
    // Below the saver's window, so that where a monitor overlaps the
    // primary one the art stays in front.
    SetWindowPos(window_, saver ? saver : HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window_);
    return true;
  }

  const MonitorArea& area() const { return area_; }

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MOUSEMOVE) {
      const ScreenPoint at = CoverPointOnScreen(area_, MouseX(lParam), MouseY(lParam));
      screen_.OnMouseMove(static_cast<float>(at.x), static_cast<float>(at.y));
      return 0;
    }
    if (IsKeyDown(message)) {
      screen_.OnKey();
      return 0;
    }
    if (IsButtonDown(message)) {
      screen_.OnMouseButton();
      return 0;
    }
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        return 0;
      }
      case WM_ERASEBKGND:
        // Nonzero tells the system that the background is dealt with; WM_PAINT does the black
        // fill.
        return 1;
      case WM_NCDESTROY:
        window_ = nullptr;
        return 0;
      default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
  }

 private:
  MonitorArea area_;
  SaverScreen& screen_;
  HWND window_ = nullptr;
};

MonitorCovers::MonitorCovers(HINSTANCE instance, SaverScreen& screen)
    : instance_(instance), screen_(screen) {}

MonitorCovers::~MonitorCovers() { CloseAll(); }

void MonitorCovers::Follow(const std::vector<MonitorArea>& monitors, HWND saver) {
  // Without the window class no cover can be made, and those already open stay as they are.
  if (!RegisterHandlerClass(instance_, kClassName)) return;
  const MonitorArea screenArea{0, 0, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN), true};
  std::vector<MonitorArea> shown;
  // Filled in the order of covers_, so that an index in the plan's close list is also an index
  // into covers_.
  for (const auto& cover : covers_) shown.push_back(cover->area());
  const CoverChanges changes = PlanCoverChanges(shown, CoverAreas(monitors, screenArea));
  // From the back, so that the indexes stay valid.
  for (auto index = changes.close.rbegin(); index != changes.close.rend(); ++index) {
    // With three covers and a close list of 0 and 2, cover 2 goes first; erasing 0 first would
    // leave two covers and put index 2 out of range.
    covers_.erase(covers_.begin() + static_cast<std::ptrdiff_t>(*index));
  }
  for (const MonitorArea& area : changes.open) {
    auto cover = std::make_unique<Cover>(area, screen_);
    // A cover that fails to open is dropped here, so its area does not count as shown at the next
    // Follow, which can try again.
    if (cover->Open(instance_, saver)) covers_.push_back(std::move(cover));
  }
}

void MonitorCovers::CloseAll() { covers_.clear(); }

}  // namespace glyph::win32
