// The bench with the real Windows host: GDI fonts printing into DIB
// sections, and pictures loaded by the host's picture loader.
// Usage: art_bench.exe SCREEN_JPEG LARGE_JPEG
#include "platform/win32/dib_surface.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_pictures.h"

#include <iostream>
#include <string>

#include "bench/art_bench.h"
#include "base/utf.h"
#include "art/art_charset.h"

namespace glyph::bench {
namespace {

// Codes 31..255 through a Windows code page, single bytes only (a lead byte
// of a double-byte code page has no character of its own and is left out).
CharacterSet CodePageSet(const std::string& name, UINT codePage) {
  CharacterSet set{name, {}};
  for (int code = 31; code <= 255; ++code) {
    const char byte = static_cast<char>(code);
    wchar_t wide[2] = {};
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2) == 1) {
      set.characters += static_cast<char16_t>(wide[0]);
    }
  }
  return set;
}

CharacterSet ArtSet() {
  CharacterSet set{"code page 437, graphic forms (used)", {}};
  for (int code = 31; code <= 255; ++code) set.characters += ArtCharacter(code);
  return set;
}

BenchPicture LoadedPicture(win32::Win32PictureLoader& loader, const std::string& name,
                           const std::string& path, int maxWidth, int maxHeight) {
  return {name, [&loader, path = Utf8ToUtf16(path), maxWidth, maxHeight](Surface& s) {
            PictureSize natural;
            return loader.Load(path, s, &natural, maxWidth, maxHeight);
          }};
}

}  // namespace
}  // namespace glyph::bench

int main(int argc, char** argv) {
  using namespace glyph;
  using namespace glyph::bench;
  if (argc != 3) {
    std::cerr << "usage: art_bench SCREEN_JPEG LARGE_JPEG\n";
    return 2;
  }
  win32::GdiTextService text;
  win32::Win32PictureLoader loader;
  // The first load starts COM; keep that once-only cost out of the figures.
  {
    win32::DibSurface warm;
    PictureSize natural;
    loader.Load(Utf8ToUtf16(argv[1]), warm, &natural);
  }
  BenchPlatform platform{
      "Windows host (GDI text, DIB sections)",
      text,
      [] { return std::make_unique<win32::DibSurface>(); },
      {
          LoadedPicture(loader, "JPEG 1920 x 1080", argv[1], 0, 0),
          LoadedPicture(loader, "JPEG 24 MP, natural size", argv[2], 0, 0),
          LoadedPicture(loader, "JPEG 24 MP, decoded for the screen", argv[2], 1920, 1080),
      },
      {ArtSet(), CodePageSet("code page 1252 (Western ANSI)", 1252),
       CodePageSet("code page 932, single bytes (Japanese ANSI)", 932)}};
  return RunArtBench(platform, std::cout);
}
