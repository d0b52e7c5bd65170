#pragma once
#include <cstdint>
#include <span>

namespace glyph {

// The EXIF orientation of a JPEG: tag 0x0112 of the first image file
// directory in the first APP1 segment that starts "Exif\0\0", in either
// byte order. 1 (stored upright) when the file has none, or when the value
// is not one of 1 to 8. Only the segments before the first scan are read,
// and every read is checked against the data.
int ReadExifOrientation(std::span<const std::uint8_t> jpeg);

}  // namespace glyph
