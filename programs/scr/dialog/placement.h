#pragma once

namespace glyph::dialog {

struct Origin {
  int left = 0;
  int top = 0;
  bool operator==(const Origin&) const = default;
};

// The top-left corner that centres a window on the screen: each difference
// halved with truncation toward zero, so a window larger than the screen
// gets a negative corner and lies partly off it.
Origin CentredOrigin(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// The horizontal extent given to the picture list: its width in pixels
// divided by the twips per pixel, plus 300, rounded half to even. The list
// can then be scrolled sideways for long names.
int ListHorizontalExtent(int listWidthPixels, double twipsPerPixel);

}  // namespace glyph::dialog
