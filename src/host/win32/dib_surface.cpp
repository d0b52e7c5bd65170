/*
 * Keeps a 32-bit bitmap selected into a memory device context, so that GDI drawing and direct
 * pixel access share the same memory.
 */
#include "host/win32/dib_surface.h"

namespace glyph::win32 {

DibSurface::DibSurface() : dc_(CreateCompatibleDC(nullptr)) {}

DibSurface::DibSurface(int width, int height) : DibSurface() { Resize(width, height); }

DibSurface::~DibSurface() {
  Release();
  if (dc_) DeleteDC(dc_);
}

void DibSurface::Release() {
  if (bitmap_) {
    // GDI does not delete a bitmap that is still selected into a device context, so the original
    // one goes back first.
    SelectObject(dc_, originalBitmap_);
    DeleteObject(bitmap_);
  }
  bitmap_ = nullptr;
  originalBitmap_ = nullptr;
  pixels_ = nullptr;
  width_ = height_ = 0;
}

bool DibSurface::Resize(int width, int height) {
  // GDI may batch drawing calls; they must finish before the old bitmap goes. From here the old
  // picture is lost, even if the new one cannot be made.
  GdiFlush();
  Release();
  if (width <= 0 || height <= 0) return true;
  if (!dc_) return false;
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

}  // namespace glyph::win32
