#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/surface.h"
#include "base/picture_size.h"

namespace glyph::linux_host {

// Canvases larger than this (pixels) are refused before they are allocated.
inline constexpr std::int64_t kMaxGifPixels = std::int64_t{1} << 27;

// Decodes the first image of a GIF with giflib onto a black canvas of the
// file's screen size: interlaced images in their right rows, the local
// colour table before the global one, the transparent colour of the
// image's graphic control left black. Reads records one by one and stops
// after the first image, so the frames that follow cost nothing. A canvas
// larger than the data could ever fill (LZW gives at most 4096 pixels a
// code) is refused as absurd. On failure the target's contents are
// undefined and *reason says why.
bool DecodeGifWithGiflib(std::span<const std::uint8_t> file, Surface& target,
                         PictureSize* natural, std::string* reason);

}  // namespace glyph::linux_host
