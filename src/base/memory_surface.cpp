/*
 * Sizes a surface's pixel buffer, setting width and height only once the allocation has succeeded,
 * so that a caught failure leaves an empty surface.
 */
#include "base/memory_surface.h"

#include <new>

namespace glyph {

bool MemorySurface::Resize(int width, int height) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    return true;
  }
  try {
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    width_ = height_ = 0;
    pixels_.clear();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace glyph
