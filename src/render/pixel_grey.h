#pragma once
#include <cstdint>

namespace glyph {

// The grey level (0 black .. 255 white) of a colour 0x00BBGGRR: the rounded
// average of its three bytes. The value a failed pixel read gives (-1, all
// bits set) has grey 0. Remainders and quotients truncate toward zero, so
// for -1 red is 1 and green and blue are 0.
std::int32_t PixelGrey(std::int32_t colour);

}  // namespace glyph
