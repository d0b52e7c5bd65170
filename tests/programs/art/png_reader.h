/*
 * Decodes a PNG file into a MemorySurface, one 0xRRGGBB value a pixel, so that tests can look at
 * its pixels.
 */
#pragma once
#include <png.h>

#include <string>
#include <vector>

#include "base/memory_surface.h"

namespace glyph::art::fakes {

// Reads a PNG back with libpng's simple interface; an empty surface when
// it cannot.
inline MemorySurface ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  MemorySurface surface;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return surface;
  // Set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format: three bytes a
  // pixel here, whatever the file stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which the index below relies on.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return surface;
  surface.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      const png_byte* p = &rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
      surface.Row(y)[x] = static_cast<Pixel>(p[0]) << 16 | p[1] << 8 | p[2];
    }
  }
  return surface;
}

}  // namespace glyph::art::fakes
