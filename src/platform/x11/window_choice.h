#pragma once
#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace glyph::x11 {

// A window id as hacks are given one: "0x" and hex digits, or decimal
// digits. Nothing for any other text, for 0 and for values past 32 bits.
std::optional<Window> ParseWindowId(std::string_view text);

// The window that --root means: the one named by XSCREENSAVER_WINDOW (hex
// or decimal) when set and valid, else the virtual root of the screen
// (a child of the root carrying __SWM_VROOT, as some window managers and
// savers make), else the root itself.
Window RootForHack(Display* display, int screen, const char* saverWindowVariable);

// Whether the window exists on the display now. A hack given a window id
// that names nothing ends with an error at once instead of waiting for
// events that never come.
bool WindowExists(Display* display, Window window);

// Whether geometry in X's form asks for something a window can have: it
// parses, and a width or height it gives is at least 1.
bool GeometryIsUsable(const std::string& geometry);

// The __SWM_VROOT child of the screen's root, or None.
Window FindVirtualRoot(Display* display, int screen);

// A top-level window of our own, for trying the program out: geometry in
// X's form (WxH+X+Y, any part optional), default 1280 x 720, no larger
// than the screen; fullscreen covers the screen. It asks for WM_DELETE_WINDOW, so closing it comes as a
// ClientMessage of that atom (see DeleteWindowAtom). Mapped before return.
struct OwnWindowRequest {
  std::string geometry;
  bool fullscreen = false;
  std::string title = "Glyphorama";
};
Window CreateOwnWindow(Display* display, int screen, const OwnWindowRequest& request);
Atom DeleteWindowAtom(Display* display);

}  // namespace glyph::x11
