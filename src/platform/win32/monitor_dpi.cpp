/*
 * Finds the DPI to draw text at by trying the per-monitor call looked up at run time and falling
 * back to the screen's own figure.
 */
#include "platform/win32/monitor_dpi.h"

namespace glyph::win32 {
namespace {

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

HMODULE ShcoreLibrary() {
  // Naming System32 as the only search place keeps a shcore.dll beside the program from being
  // loaded.
  static const HMODULE shcore =
      LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return shcore;
}

GetDpiForMonitorCall SystemGetDpiForMonitor() {
  const HMODULE shcore = ShcoreLibrary();
  if (!shcore) return nullptr;
  return reinterpret_cast<GetDpiForMonitorCall>(
      reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
}

int PrimaryMonitorDotsPerInch(GetDpiForMonitorCall getDpiForMonitor, int screenDpi) {
  if (getDpiForMonitor) {
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT x = 0, y = 0;
    // Zero or more than 3840 (4 * 960) is not believed and counts as a failed call.
    if (primary && SUCCEEDED(getDpiForMonitor(primary, kEffectiveDpi, &x, &y)) && y > 0 &&
        y <= 4 * 960) {
      return static_cast<int>(y);
    }
  }
  return screenDpi;
}

int ScreenDotsPerInch() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace glyph::win32
