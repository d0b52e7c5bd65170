#include "platform/win32/dib_surface.h"

#include <utility>

namespace glyph::win32 {

DibSurface::DibSurface() : dc_(CreateCompatibleDC(nullptr)) {}

DibSurface::DibSurface(int width, int height) : DibSurface() { Resize(width, height); }

DibSurface::~DibSurface() {
  Release();
  if (dc_) DeleteDC(dc_);
}

void DibSurface::Release() {
  if (bitmap_) {
    SelectObject(dc_, originalBitmap_);
    DeleteObject(bitmap_);
  }
  bitmap_ = nullptr;
  originalBitmap_ = nullptr;
  pixels_ = nullptr;
  width_ = height_ = 0;
}

bool DibSurface::Resize(int width, int height) {
  GdiFlush();
  Release();
  if (width <= 0 || height <= 0) return true;
  // GDI describes a bitmap's byte count in 32 bits; larger ones are refused
  // here rather than left to each system's handling of the overflow.
  if (!dc_ || static_cast<long long>(width) * height > 0x7FFFFFFF / 4) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // CreateDIBSection fails cleanly for sizes whose byte count overflows.
  HBITMAP bitmap = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  // A fresh DIB section is zero-filled, which is black.
  originalBitmap_ = SelectObject(dc_, bitmap);
  bitmap_ = bitmap;
  pixels_ = static_cast<Pixel*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

void DibSurface::Flush() { GdiFlush(); }

void DibSurface::Swap(DibSurface& other) {
  if (this == &other) return;
  GdiFlush();
  // A bitmap can be selected into one DC at a time: take both out first.
  if (bitmap_) SelectObject(dc_, originalBitmap_);
  if (other.bitmap_) SelectObject(other.dc_, other.originalBitmap_);
  std::swap(bitmap_, other.bitmap_);
  std::swap(pixels_, other.pixels_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  originalBitmap_ = bitmap_ ? SelectObject(dc_, bitmap_) : nullptr;
  other.originalBitmap_ = other.bitmap_ ? SelectObject(other.dc_, other.bitmap_) : nullptr;
}

}  // namespace glyph::win32
