#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph::linux_host {

// Output larger than this (pixels) is refused before it is allocated.
inline constexpr std::int64_t kMaxPngOutputPixels = std::int64_t{1} << 27;
// An interlaced picture is put together whole before it is reduced, at 3
// bytes a pixel (4 with alpha); one of more pixels than this (8 megapixels,
// 32 MB at most) is refused, so that a picture stays within 64 MB.
inline constexpr std::int64_t kMaxInterlacedPngPixels = std::int64_t{1} << 23;
// Text, colour profile and other side chunks are read up to this size.
inline constexpr std::size_t kMaxPngSideChunkBytes = std::size_t{8} << 20;

// Decodes a PNG with libpng into target: every colour type and bit depth
// (16-bit channels scaled to 8, palette and grey expanded to colour), its
// alpha or transparent colour (tRNS) blended over paper. At natural size,
// or reduced as its rows arrive to the covering size of coverWidth x
// coverHeight when both are positive (CoveringSize), so that a plain file
// needs one row of its own beyond the output; an interlaced one is
// gathered whole first (kMaxInterlacedPngPixels). A file whose header
// claims more rows than its compressed data could ever hold is refused as
// absurd. *natural receives the file's size. Corrupt or cut-off files
// return false with a reason; libpng's errors never end the process. On
// failure the target's contents are undefined.
//
// A plain picture whose file ends after some of its rows is shown in part
// when unreached is given: the rows decoded are kept, every output row
// none reached is painted *unreached, and *cutShort is set. An interlaced
// one cut short fails, as its passes spread over every row.
bool DecodePngWithLibpng(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                         Pixel paper, Surface& target, PictureSize* natural, std::string* reason,
                         const Pixel* unreached = nullptr, bool* cutShort = nullptr);

}  // namespace glyph::linux_host
