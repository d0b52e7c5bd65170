// The bench with the portable code alone: a memory font and pictures made
// in memory (plasma-like noise over gradients), so the conversion cost can
// be measured without a platform.
#include <cstdint>
#include <iostream>

#include "bench/art_bench.h"
#include "bench/memory_font.h"
#include "base/memory_surface.h"

namespace glyph::bench {
namespace {

bool MakePicture(Surface& s, int width, int height) {
  if (!s.Resize(width, height)) return false;
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    Pixel* row = s.Row(y);
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const std::uint32_t jitter = noise >> 26;  // 0..63
      const std::uint32_t r = (x * 191 / width + jitter) & 0xFF;
      const std::uint32_t g = (y * 191 / height + jitter) & 0xFF;
      const std::uint32_t b = ((x + y) * 127 / (width + height) + jitter) & 0xFF;
      row[x] = r << 16 | g << 8 | b;
    }
  }
  return true;
}

}  // namespace
}  // namespace glyph::bench

int main() {
  using namespace glyph;
  using namespace glyph::bench;
  MemoryTextService text;
  BenchPlatform platform{
      "native, memory font, pictures made in memory (load = making them)",
      text,
      [] { return std::make_unique<MemorySurface>(); },
      {
          {"picture 1920 x 1080", [](Surface& s) { return MakePicture(s, 1920, 1080); }},
          {"picture 6000 x 4000 (24 MP)", [](Surface& s) { return MakePicture(s, 6000, 4000); }},
      },
      {}};
  return RunArtBench(platform, std::cout);
}
