#pragma once
#include <cstdint>

#include "base/colour.h"

namespace glyph::linux_host {

// How a picture's luma and chroma make red, green and blue: the matrix
// coefficients of ITU-T H.273 (1 BT.709, 5 and 6 BT.601, 9 and 10 BT.2020,
// 0 the identity, where the planes hold green, blue and red; any other
// taken as BT.601) and whether the samples use the full 0..255 range or
// the video range (luma 16..235, chroma 16..240).
struct YCbCrMatrix {
  int coefficients = 6;
  bool fullRange = true;
};

// One row of 8-bit luma and its chroma as pixels (0x00RRGGBB): count
// pixels, chroma sample x >> chromaShift serving pixel x (1 for 4:2:0 and
// 4:2:2, 0 for 4:4:4). Without chroma (cb null) the row is grey.
void YCbCrRowToPixels(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
                      int count, int chromaShift, YCbCrMatrix matrix, Pixel* out);

}  // namespace glyph::linux_host
