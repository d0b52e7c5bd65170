#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph::linux_host {

// Output larger than this (pixels) is refused before it is allocated.
inline constexpr std::int64_t kMaxWebpOutputPixels = std::int64_t{1} << 27;
// An animation's first frame is put together on its canvas, which libwebp
// holds twice at 4 bytes a pixel; a canvas larger than this is refused.
inline constexpr std::int64_t kMaxWebpCanvasPixels = std::int64_t{1} << 23;

// Decodes a WebP with libwebp into target: lossy or lossless, its alpha
// blended over paper; of an animation, the first frame on its canvas, the
// canvas it leaves uncovered paper. A still picture is scaled by libwebp
// while it decodes, straight into the target, to the covering size of
// coverWidth x coverHeight when both are positive (CoveringSize); an
// animation's canvas is reduced row by row afterwards. *natural receives
// the picture's (or canvas's) size. Corrupt or cut-off files return false
// with a reason; on failure the target's contents are undefined.
bool DecodeWebpWithLibwebp(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Pixel paper, Surface& target, PictureSize* natural, std::string* reason);

}  // namespace glyph::linux_host
