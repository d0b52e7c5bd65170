/*
 * Composes the preview by clearing the surface and copying the sample over it.
 */
#include "scr/startup/preview_drawing.h"

#include "base/raster.h"

namespace glyph {

void DrawPreview(const Surface& sample, Surface& window) {
  window.Clear(kBlack);
  BlockCopy(sample, 0, 0, sample.Width(), sample.Height(), window, 0, 0);
}

}  // namespace glyph
