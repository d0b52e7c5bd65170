#pragma once
// What the scenarios on several monitors share: the monitors as the system
// lists them, and the X pointer's place for a point of the virtual screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "driver/driver.h"

namespace glyph::e2e::monitor_kit {

struct Monitor {
  Rect area;
  bool primary = false;
  bool operator==(const Monitor&) const = default;
};

inline void PrintTo(const Monitor& monitor, std::ostream* os) {
  *os << ToString(monitor.area) << (monitor.primary ? " primary" : "");
}

inline BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, RECT*, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(handle, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
        {{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

// The monitors of this process's view of the display, in virtual-screen
// coordinates (the primary's corner is 0,0).
inline std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

inline Rect VirtualScreen() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
          top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Moves the X pointer to a point of the virtual screen: X has no negative
// coordinates, so its root starts at the virtual screen's corner.
inline void MovePointerTo(int x, int y) {
  const Rect screen = VirtualScreen();
  MoveMouseTo(x - screen.left, y - screen.top);
}

inline void ClickPointerAt(MouseButton button, int x, int y) {
  const Rect screen = VirtualScreen();
  ClickMouse(button, x - screen.left, y - screen.top);
}

}  // namespace glyph::e2e::monitor_kit
