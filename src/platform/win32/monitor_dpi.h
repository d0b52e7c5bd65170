#pragma once
#include <windows.h>

namespace glyph::win32 {

// shcore.dll, which exists from Windows 8.1 on: loaded once and kept, as
// its calls may be made until the process ends; null where it is missing.
HMODULE ShcoreLibrary();

// GetDpiForMonitor, which shcore.dll offers; null where it does not exist.
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
GetDpiForMonitorCall SystemGetDpiForMonitor();

// The dots per inch text on the primary monitor is drawn at: the monitor's
// own effective DPI where the system says it (for a per-monitor aware
// process, the monitor's present scaling, which may differ from the
// screen's DPI fixed when the user signed in), else `screenDpi`, the
// screen's LOGPIXELSY. An unaware process is told 96 either way.
int PrimaryMonitorDotsPerInch(GetDpiForMonitorCall getDpiForMonitor, int screenDpi);

// The screen's LOGPIXELSY, 96 when it cannot be read.
int ScreenDotsPerInch();

}  // namespace glyph::win32
