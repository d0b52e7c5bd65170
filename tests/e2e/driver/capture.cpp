// Reading what the screen shows.
#include "driver/internal.h"

namespace glyph::e2e {

// An empty or inverted rectangle returns default Pixels before any GDI object is made, and a
// bitmap that cannot be created gives the same result, so callers can check Empty().
Pixels CaptureScreen(const Rect& area) {
  Pixels pixels;
  if (area.Width() <= 0 || area.Height() <= 0) return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = area.Width();
  info.bmiHeader.biHeight = -area.Height();  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // CAPTUREBLT brings layered windows into the copy as well.
    BitBlt(memory, 0, 0, area.Width(), area.Height(), screen, area.left, area.top,
           SRCCOPY | CAPTUREBLT);
    // GDI may batch drawing calls, so the copy has to be finished before the bits are read
    // directly through the pointer.
    GdiFlush();
    pixels.width = area.Width();
    pixels.height = area.Height();
    pixels.data.resize(static_cast<size_t>(pixels.width) * pixels.height);
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (size_t i = 0; i < pixels.data.size(); ++i) {
      std::uint32_t bgra = source[i];  // 0xAARRGGBB in memory order B, G, R, A
      // Red and blue swap places: 0x00FF8000 from the screen becomes 0x000080FF, with red in the
      // low byte.
      pixels.data[i] = Rgb((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

Pixels CaptureWindow(Window window) { return CaptureScreen(WindowRect(window)); }
Pixels CaptureClient(Window window) { return CaptureScreen(ClientRect(window)); }

std::u16string DumpForDebugging(const Pixels& pixels, std::string_view name) {
  std::u16string folder = RigEnvironment().dumpDir;
  // Without a dump folder nothing is written and the empty path tells the caller so.
  if (folder.empty()) return {};
  MakeFolder(folder);
  std::u16string path = folder + u"\\" + FromUtf8(name) + u".bmp";
  return WriteBmp(path, pixels) ? path : std::u16string{};
}

}  // namespace glyph::e2e
