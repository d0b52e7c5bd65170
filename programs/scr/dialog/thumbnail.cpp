/*
 * Works from the two side lengths alone: one function scales them into a fixed square box, the
 * other formats them as text.
 */
#include "scr/dialog/thumbnail.h"

#include "scr/dialog/decimal_text.h"
#include "scr/dialog/rounding.h"

namespace glyph::dialog {

ThumbnailSize ThumbnailSizeFor(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // Single precision, as the sizes of the picture boxes are kept.
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float side = static_cast<float>(kThumbnailSide);
  // For 640 x 480, 480 * 100 / 640 gives 100 x 75. A very thin picture can round to zero: 1000 x 4
  // gives 0.4 and so 100 x 0.
  if (w > h) {
    return {kThumbnailSide, static_cast<int>(RoundHalfEven(h * side / w))};
  }
  return {static_cast<int>(RoundHalfEven(w * side / h)), kThumbnailSide};
}

std::u16string PreviewSizeText(int width, int height) {
  return DecimalText(width) + u" * " + DecimalText(height);
}

}  // namespace glyph::dialog
