#pragma once
#include <X11/Xlib.h>

namespace glyph::x11 {

// What drawing into a window needs to know of it. Everything comes from the
// window itself, never from the screen: a saver's preview window is small,
// and a borrowed window may have a visual of its own.
struct WindowFacts {
  int width = 0;
  int height = 0;
  int depth = 0;
  Visual* visual = nullptr;
  Colormap colormap = None;
};

// The window's facts; false when the window cannot be read (it is gone).
bool ReadWindowFacts(Display* display, Window window, WindowFacts* facts);

}  // namespace glyph::x11
