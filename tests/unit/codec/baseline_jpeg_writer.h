#pragma once
// A baseline JPEG writer for the decoder's tests: any sampling of one or
// three components, any restart interval, a quality as libjpeg scales its
// tables, and Huffman tables made for the picture's own symbols, so that
// the tests can make every layout the decoder meets without stored files.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/colour.h"

namespace glyph::testing {

struct BaselineJpegLayout {
  int width = 0, height = 0;
  // Sampling factors (h, v) of each component: one for a grey picture,
  // three for YCbCr.
  std::vector<std::pair<int, int>> sampling;
  int quality = 75;         // 1..100
  int restartInterval = 0;  // MCUs between restart markers; 0 for none
};

// The picture `pixels` (0x00RRGGBB, width x height, rows top down) coded
// as one interleaved baseline scan.
std::vector<std::uint8_t> WriteBaselineJpeg(const std::vector<Pixel>& pixels,
                                            const BaselineJpegLayout& layout);

// A photo-like test picture: smooth colour fields, an edge and grain from a
// fixed seed, so that the coded data is dense and holds stuffed 0xFF bytes.
std::vector<Pixel> MakeTestPicture(int width, int height, std::uint32_t seed);

}  // namespace glyph::testing
