#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph::linux_host {

// The largest GIF read: 65535 pixels a side (the most its header holds)
// and 2^28 pixels in all. Larger screens and frames are refused before
// anything is allocated.
inline constexpr int kMaxGifSide = 65535;
inline constexpr std::int64_t kMaxGifPixels = std::int64_t{1} << 28;

enum class GifOutcome {
  kDecoded,
  kCutShort,  // the file ended inside the frame; the rows it held are shown
  kFailed,
};

// Decodes the first image of a GIF with giflib onto a canvas of paper of
// the file's screen size, or, when coverWidth and coverHeight are both
// positive, of the size that covers them (CoveringSize), each row averaged
// into it as it is decompressed: memory is the output and one row,
// whatever the screen's size. Interlaced images go to their right rows,
// the local colour table before the global one, the transparent colour of
// the image's graphic control left paper. Reads records one by one and
// stops after the first image, so the frames that follow cost nothing. A
// canvas larger than the data could ever fill (LZW gives at most 4096
// pixels a code) is refused as absurd.
//
// A file that ends inside the frame's data fails, unless unreached is
// given: the rows decoded are then kept, every output row that none
// reached is painted *unreached, and the outcome is kCutShort. On failure
// the target's contents are undefined and *reason says why.
GifOutcome DecodeGifWithGiflib(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                               Surface& target, PictureSize* natural, std::string* reason,
                               const Pixel* unreached = nullptr, Pixel paper = 0);

}  // namespace glyph::linux_host
