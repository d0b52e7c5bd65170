#pragma once
#include <vector>

#include "base/surface.h"

namespace glyph {

// A surface in ordinary memory, for the portable core's tests and for hosts
// that draw into their own buffers.
class MemorySurface : public Surface {
 public:
  MemorySurface() = default;
  MemorySurface(int width, int height) { Resize(width, height); }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Stride() const override { return width_; }
  Pixel* Pixels() override { return pixels_.data(); }
  const Pixel* Pixels() const override { return pixels_.data(); }
  bool Resize(int width, int height) override;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace glyph
