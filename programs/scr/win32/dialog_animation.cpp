/*
 * Draws the dialog's caption zoom with DrawAnimatedRects, between a point and the window's own
 * screen rectangle.
 */
#include "scr/win32/dialog_animation.h"

namespace glyph::win32 {

namespace {

// A rectangle without area: x 40 and y 30 give {40, 30, 40, 30}.
RECT PointRect(std::int16_t x, std::int16_t y) { return RECT{x, y, x, y}; }

RECT WindowRectOrEmpty(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) rect = RECT{};
  return rect;
}

}  // namespace

void AnimateOpen(HWND window, std::int16_t x, std::int16_t y) {
  const RECT from = PointRect(x, y);
  const RECT to = WindowRectOrEmpty(window);
  DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
}

void AnimateClose(HWND window, std::int16_t x, std::int16_t y) {
  const RECT from = WindowRectOrEmpty(window);
  const RECT to = PointRect(x, y);
  DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
}

}  // namespace glyph::win32
