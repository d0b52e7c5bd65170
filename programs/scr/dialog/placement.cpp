/*
 * Works out window and list measurements from plain numbers, without touching a window.
 */
#include "scr/dialog/placement.h"

#include "scr/dialog/rounding.h"

namespace glyph::dialog {

Origin CentredOrigin(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  return {(screenWidth - windowWidth) / 2, (screenHeight - windowHeight) / 2};
}

int ListHorizontalExtent(int listWidthPixels, double twipsPerPixel) {
  // Avoids dividing by zero. Otherwise 169 pixels at 15 twips give 311.
  if (twipsPerPixel <= 0) return 0;
  return static_cast<int>(RoundHalfEven(listWidthPixels / twipsPerPixel + 300.0));
}

}  // namespace glyph::dialog
