/*
 * Copies size, depth, visual and colour map out of a single XGetWindowAttributes query, and leaves
 * `facts` untouched when that query fails.
 */
#include "platform/x11/window_facts.h"

namespace glyph::x11 {

bool ReadWindowFacts(Display* display, Window window, WindowFacts* facts) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  facts->width = attributes.width;
  facts->height = attributes.height;
  facts->depth = attributes.depth;
  facts->visual = attributes.visual;
  facts->colormap = attributes.colormap;
  return true;
}

}  // namespace glyph::x11
