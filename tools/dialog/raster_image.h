#pragma once
#include <cstdint>
#include <vector>

namespace glyph::tools {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A picture being drawn: rows top-down, plus a mask of which pixels are
// drawn at all (icons and pointers have transparent parts).
struct RasterImage {
  RasterImage(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(w * h, fill), opaque(w * h, true) {}
  int width, height;
  std::vector<Rgb> pixels;
  std::vector<bool> opaque;
  Rgb& At(int x, int y) { return pixels[y * width + x]; }
  const Rgb& At(int x, int y) const { return pixels[y * width + x]; }
  bool IsOpaque(int x, int y) const { return opaque[y * width + x]; }
  void SetOpaque(int x, int y, bool on) { opaque[y * width + x] = on; }
};

// A repeatable pseudo-random value in [-1, 1] for a pixel and a seed.
double Noise(int x, int y, std::uint32_t seed);
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
std::uint8_t ClampByte(double v);

}  // namespace glyph::tools
