#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph::linux_host {

// A picture of more pixels than this is refused before libheif decodes it:
// libheif holds the whole picture twice on the way (its decoded planes, then
// their colour conversion), about 5.5 bytes a pixel.
inline constexpr std::int64_t kMaxHeifPixels = std::int64_t{1} << 26;
// Threads libheif decodes a tiled picture's tiles on.
inline constexpr int kHeifDecodingThreads = 4;

// Decodes the primary picture of a HEIF file (HEIC through libde265, AVIF
// through dav1d or aom, as libheif was built) into target, turned and
// mirrored as the file says, its alpha blended over paper. When both
// cover sides are positive the smallest thumbnail the file carries that
// still covers coverWidth x coverHeight is decoded in its place, and the
// result is reduced row by row to the covering size (CoveringSize).
// *natural receives the primary picture's size as shown. Corrupt or
// cut-off files, and pictures past kMaxHeifPixels, return false with a
// reason; on failure the target's contents are undefined.
bool DecodeHeifWithLibheif(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Pixel paper, Surface& target, PictureSize* natural, std::string* reason);

}  // namespace glyph::linux_host
