/*
 * Paints the panel row by row, with one grey level per row taken from half a sine wave and 30
 * added to blue.
 */
#include "scr/dialog/gradient.h"

#include <cmath>

#include "scr/dialog/rounding.h"

namespace glyph::dialog {

Colour GradientRowColour(int y, float height) {
  const double d = static_cast<double>(height) / 3.142;
  // The level peaks at 220, so blue reaches at most 250 and fits a byte.
  const long v = RoundHalfEven(std::fabs(220.0 * std::sin(y / d)));
  return MakeColour(static_cast<int>(v), static_cast<int>(v), static_cast<int>(v) + 30);
}

int GradientRowCount(float height) {
  const long last = RoundHalfEven(height);
  return last < 0 ? 0 : static_cast<int>(last) + 1;
}

void PaintGradient(Surface& panel) {
  const float height = static_cast<float>(panel.Height());
  const int rows = GradientRowCount(height);
  // The second test drops the extra row and skips an empty panel.
  for (int y = 0; y < rows && y < panel.Height(); ++y) {
    const Pixel pixel = ColourToPixel(GradientRowColour(y, height));
    Pixel* row = panel.Row(y);
    for (int x = 0; x < panel.Width(); ++x) row[x] = pixel;
  }
}

}  // namespace glyph::dialog
