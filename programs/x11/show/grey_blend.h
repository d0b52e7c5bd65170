#pragma once
#include <cstdint>

#include "base/surface.h"
#include "x11/show/grey_art.h"

namespace glyph::x11 {

// StreamBlendRow over art given as grey levels, each the pixel with that
// level in its three channels. It reads a quarter of the art's bytes and
// does less arithmetic. The top byte of each pixel written is 0: these are
// BlendRow's pixels for pictures whose top bytes are 0, as all ours are.
void StreamBlendGreyRow(const std::uint8_t* grey, const Pixel* picture, Pixel* out, int count,
                        int opacity);

// StreamBlendPicture over grey art.
Rect StreamBlendPicture(const GreyArt& art, const Surface& picture, int left, int top, int opacity,
                        Surface& frame);

}  // namespace glyph::x11
