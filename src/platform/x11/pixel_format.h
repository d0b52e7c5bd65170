#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "base/colour.h"

namespace glyph::x11 {

// One channel of a visual's pixel: where its bits stand and how many.
struct ChannelLayout {
  int shift = 0;
  int bits = 0;
  static ChannelLayout FromMask(unsigned long mask);
};

// Turns our pixels (0x00RRGGBB) into a visual's pixel values by its colour
// masks, so that a 16-bit, a 30-bit or a BGR visual shows the same colours.
// A visual without masks (a palette visual) gets the grey level of each
// pixel: the nearest of the greys it was given (UseGreys), black or white
// (the two pixels every screen has) when it was given none.
class PixelFormat {
 public:
  PixelFormat(const Visual* visual, unsigned long blackPixel, unsigned long whitePixel);

  unsigned long Convert(Pixel p) const;
  // A palette visual: the colours must come from its colour map.
  bool NeedsPalette() const { return !masked_; }
  // The grey levels (0..255) allocated in the palette and their pixels;
  // every grey then maps to the nearest of them.
  struct Grey {
    int level;
    unsigned long pixel;
  };
  void UseGreys(const std::vector<Grey>& greys);
  // Our own layout: pixels can be copied as they are into a 32-bit image.
  bool IsOurs() const { return ours_; }

 private:
  ChannelLayout red_, green_, blue_;
  bool masked_ = false;
  bool ours_ = false;
  unsigned long black_ = 0;
  unsigned long white_ = 1;
  std::vector<unsigned long> greys_;  // by grey level, when given
};

}  // namespace glyph::x11
