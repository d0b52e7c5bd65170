#pragma once
#include <windows.h>

#include "base/surface.h"

namespace glyph::win32 {

// A surface on a 32-bit top-down DIB section, selected into a memory DC of
// its own, so GDI can draw into the same pixels the core reads and writes.
// The DC lives as long as the surface; Resize swaps the bitmap inside it.
// After GDI drawing call Flush() (GdiFlush) before reading Pixels().
class DibSurface final : public Surface {
 public:
  DibSurface();
  DibSurface(int width, int height);
  ~DibSurface() override;
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Stride() const override { return width_; }
  Pixel* Pixels() override { return pixels_; }
  const Pixel* Pixels() const override { return pixels_; }
  // Recreates the DIB: the new contents are black. On failure (no memory,
  // no GDI resources) the surface is empty and false is returned.
  bool Resize(int width, int height) override;
  void Flush() override;

  // The memory DC with the DIB selected (no bitmap while empty). Valid for
  // the surface's lifetime; null only if the DC itself could not be made.
  HDC Dc() const { return dc_; }
  // Exchanges the pictures (bitmap, pixels, size) of two surfaces; each
  // keeps its own DC and what is selected into it besides the bitmap.
  void Swap(DibSurface& other);
  HBITMAP Bitmap() const { return bitmap_; }

 private:
  void Release();

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ originalBitmap_ = nullptr;
  Pixel* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace glyph::win32
