#pragma once
#include <cstddef>

#include "base/surface.h"

namespace glyph::linux_host {

// A surface in memory the kernel is asked to back with 2 MB pages where it
// can (transparent huge pages, which Debian enables on request). A fade
// step reads the art and the picture whole, 16 MB at a screen's size, and
// with 4 KB pages the address translations alone take about a fifth of
// the step. Where the kernel gives no huge pages this is an ordinary
// surface. Resizing keeps the memory while the new size fits in it.
class HugePageSurface final : public Surface {
 public:
  HugePageSurface() = default;
  ~HugePageSurface() override;
  HugePageSurface(const HugePageSurface&) = delete;
  HugePageSurface& operator=(const HugePageSurface&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Stride() const override { return width_; }
  Pixel* Pixels() override { return pixels_; }
  const Pixel* Pixels() const override { return pixels_; }
  bool Resize(int width, int height) override;

 private:
  bool Reserve(std::size_t bytes);
  void Release();

  int width_ = 0;
  int height_ = 0;
  Pixel* pixels_ = nullptr;  // 2 MB aligned, within the mapping
  void* mapping_ = nullptr;
  std::size_t mappingBytes_ = 0;
  std::size_t capacity_ = 0;  // bytes usable from pixels_
};

}  // namespace glyph::linux_host
