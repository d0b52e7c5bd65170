#pragma once
#include <string>
#include <vector>

#include "raster_image.h"

namespace glyph::tools {

// Each writer returns false when the file could not be written.

// A 24-bit bitmap file, bottom-up rows padded to four bytes.
bool WriteBmp24(const std::string& path, const RasterImage& image);
// A binary PPM (P6), the input of the JPEG encoder.
bool WritePpm(const std::string& path, const RasterImage& image);
// An icon file with one 256-colour image; transparent pixels go to its mask.
bool WriteIcon256(const std::string& path, const RasterImage& image, const std::vector<Rgb>& palette);
// A cursor file with one 16-colour image and its hot spot.
bool WriteCursor16(const std::string& path, const RasterImage& image, const std::vector<Rgb>& palette,
                   int hotSpotX, int hotSpotY);

// The palette entry nearest the colour.
int NearestIndex(const std::vector<Rgb>& palette, Rgb colour);

}  // namespace glyph::tools
