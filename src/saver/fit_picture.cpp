/*
 * Turns a picture's natural size and the screen size into a window rectangle, then stretches the
 * picture to fill it. The size is worked out in floating point, rounded once to whole pixels, and
 * centred from the rounded values, so window and display surface agree in size. The decoded
 * surface serves only as the source of the stretch.
 */
#include "saver/fit_picture.h"

#include <cmath>

#include "base/raster.h"

namespace glyph {
namespace {

// Nearest whole pixel, halves to even (the default rounding mode), kept
// within int for absurd sizes.
int WholePixels(float value) {
  const double whole = std::nearbyint(static_cast<double>(value));
  // Written as a negation so that NaN gives 0 too; the cap below keeps the cast within int.
  if (!(whole > 0.0)) return 0;
  if (whole > 1.0e9) return 1000000000;
  return static_cast<int>(whole);
}

}  // namespace

FittedSize FittedPictureSize(PictureSize natural, int screenPixelsX, int screenPixelsY) {
  // Also guards the divisions below against a zero side.
  if (natural.width <= 0 || natural.height <= 0) return {};
  const float w0 = static_cast<float>(natural.width);
  const float h0 = static_cast<float>(natural.height);
  if (w0 > h0) {
    const float w = static_cast<float>(screenPixelsX);
    // 1280 x 1024 on a 1024 x 768 screen gives a height of 819.2, rounded to 819, and a top of -51
    // / 2 = -25.
    return {w, h0 * w / w0};
  }
  const float h = static_cast<float>(screenPixelsY);
  return {w0 * h / h0, h};
}

OverlayPlacement PlaceOverlay(PictureSize natural, int screenPixelsX, int screenPixelsY) {
  const FittedSize fitted = FittedPictureSize(natural, screenPixelsX, screenPixelsY);
  OverlayPlacement placement;
  placement.width = WholePixels(fitted.width);
  placement.height = WholePixels(fitted.height);
  // Division truncates toward zero, also for a window wider than the screen.
  placement.left = (screenPixelsX - placement.width) / 2;
  placement.top = (screenPixelsY - placement.height) / 2;
  return placement;
}

OverlayPlacement FitPicture(const Surface& picture, PictureSize natural, int screenPixelsX,
                            int screenPixelsY, Surface& display) {
  const OverlayPlacement placement = PlaceOverlay(natural, screenPixelsX, screenPixelsY);
  // The placement is returned even when nothing can be drawn, so the caller can still place its
  // window.
  if (!display.Resize(placement.width, placement.height) || display.Width() <= 0) {
    return placement;
  }
  StretchCopyColorOnColor(picture, Rect{0, 0, picture.Width(), picture.Height()}, display,
                          Rect{0, 0, placement.width, placement.height});
  return placement;
}

}  // namespace glyph
