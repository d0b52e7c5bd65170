#pragma once
#include <cstdint>
#include <span>

#include "base/picture_size.h"
#include "base/surface.h"
#include "codec/bitmap_header.h"

namespace glyph {

// Decodes a bitmap file (.bmp) of every kind the Windows picture object
// shows: core and info headers up to version 5; 1, 4, 8, 16, 24 and 32 bits;
// run-length coded 4 and 8-bit indices; bit-field masks; top-down rows.
// Alpha is not read: 32-bit pixels show their colour as stored. Pixels the
// run-length data skips, and indices past the palette, are black.
//
// With coverWidth and coverHeight both positive, a larger picture arrives
// reduced to the covering size by averaging, and only the output is held in
// memory. On any status but kOk, target's contents are undefined. Every read
// is checked against the file.
// *natural receives the full size.
//
// With unreached given, a file cut short (fewer rows of data than its
// header says, or run-length codes that stop early) shows the rows it
// holds and every output row none of them reached is painted *unreached.
BitmapStatus DecodeBitmap(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                          Surface& target, PictureSize* natural, const Pixel* unreached = nullptr);

// A short reason for a person for a status other than kOk.
const char* BitmapStatusText(BitmapStatus status);

}  // namespace glyph
