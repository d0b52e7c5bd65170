#pragma once
#include <windows.h>

namespace glyph::win32 {

// How the process came to be DPI aware, newest first.
enum class DpiAwareness {
  kPerMonitorV2,  // SetProcessDpiAwarenessContext, Windows 10 1703 and later
  kPerMonitor,    // SetProcessDpiAwarenessContext, Windows 10 1607
  kShcorePerMonitor,  // SetProcessDpiAwareness, Windows 8.1
  kSystem,        // SetProcessDPIAware, Vista: one DPI for every monitor
  kUnaware,       // none took (or the awareness was fixed before, by a manifest)
};

// The ways the system may offer to declare the awareness; a missing one is
// null. Found at run time, so the program still starts where the newer ones
// do not exist.
struct DpiAwarenessCalls {
  BOOL(WINAPI* setContext)(HANDLE) = nullptr;  // SetProcessDpiAwarenessContext
  HRESULT(WINAPI* setShcore)(int) = nullptr;   // SetProcessDpiAwareness
  BOOL(WINAPI* setLegacy)() = nullptr;         // SetProcessDPIAware
};
DpiAwarenessCalls SystemDpiAwarenessCalls();

// Makes the process per-monitor DPI aware by the newest call that works, so
// that the saver's art is drawn in the screen's real pixels instead of
// being stretched by the system; on a system with none of the per-monitor
// calls it is at least system aware. Called before any window or screen
// measure exists. The settings dialog does not call it: its design is in
// pixels, and the system scales it.
DpiAwareness DeclarePerMonitorDpiAwareness(const DpiAwarenessCalls& calls);

}  // namespace glyph::win32
