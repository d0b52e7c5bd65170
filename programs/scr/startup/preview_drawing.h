#pragma once
#include "base/surface.h"

namespace glyph {

// The sample picture of the preview, a character-art landscape.
inline constexpr int kPreviewSampleWidth = 152;
inline constexpr int kPreviewSampleHeight = 112;

// What the preview window shows over its whole surface: black, with the
// sample at its own size in the top-left corner, cut off by a smaller
// window and with black beyond it in a larger one.
void DrawPreview(const Surface& sample, Surface& window);

}  // namespace glyph
