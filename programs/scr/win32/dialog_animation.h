#pragma once
#include <windows.h>

#include <cstdint>

namespace glyph::win32 {

// The zoom of the caption rectangle out of the point (x, y) into the
// window's rectangle, and back into the same point on closing. A window
// whose rectangle cannot be read zooms to or from the empty rectangle.
void AnimateOpen(HWND window, std::int16_t x, std::int16_t y);
void AnimateClose(HWND window, std::int16_t x, std::int16_t y);

}  // namespace glyph::win32
