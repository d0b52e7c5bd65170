#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph::linux_host {

// A picture of more pixels than this is refused before libheif decodes it:
// the codec and libheif each hold the whole picture's planes on the way,
// about 3 bytes a pixel at 4:2:0, and 2 more for alpha.
inline constexpr std::int64_t kMaxHeifPixels = std::int64_t{1} << 26;
// Threads libheif decodes a tiled picture's tiles on.
inline constexpr int kHeifDecodingThreads = 4;

// Decodes the primary picture of a HEIF file (HEIC through libde265, AVIF
// through dav1d or aom, as libheif was built) into target, turned and
// mirrored as the file says, its alpha blended over paper. libheif gives
// 8-bit luma and 4:2:0 chroma, which become colour here row by row by the
// file's matrix (YCbCrRowToPixels, each chroma sample serving its pixels);
// other planes libheif converts to colour itself. When both
// cover sides are positive the smallest thumbnail the file carries that
// still covers coverWidth x coverHeight is decoded in its place, and the
// result is reduced row by row to the covering size (CoveringSize).
// *natural receives the primary picture's size as shown. Corrupt or
// cut-off files, and pictures past kMaxHeifPixels, return false with a
// reason; on failure the target's contents are undefined.
bool DecodeHeifWithLibheif(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Pixel paper, Surface& target, PictureSize* natural, std::string* reason);

}  // namespace glyph::linux_host
