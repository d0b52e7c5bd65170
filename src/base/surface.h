#pragma once
#include <cstdint>

#include "base/colour.h"

namespace glyph {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// True when the rectangle holds no pixel.
inline bool IsEmpty(const Rect& r) { return r.Width() <= 0 || r.Height() <= 0; }

// A drawing surface whose pixels live in memory that the caller reads and
// writes directly: rows top-down, Stride() pixels apart, each pixel a Pixel
// (0x00RRGGBB). On Windows this is a DIB section, so GDI can draw into the
// same memory; elsewhere it is a plain buffer.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Stride() const = 0;
  virtual Pixel* Pixels() = 0;
  virtual const Pixel* Pixels() const = 0;
  // Gives the surface a new size; the new contents are black. A size of zero
  // or less in either direction leaves an empty surface. Returns false when
  // memory for the size cannot be had; the surface is then empty.
  virtual bool Resize(int width, int height) = 0;
  // Flushes pending platform drawing so that Pixels() shows its result.
  virtual void Flush() {}

  void Clear(Colour c);
  Pixel* Row(int y) { return Pixels() + static_cast<std::intptr_t>(y) * Stride(); }
  const Pixel* Row(int y) const { return Pixels() + static_cast<std::intptr_t>(y) * Stride(); }
  // The colour at (x, y), or -1 (all bits set) outside the surface: the
  // value a failed pixel read gives.
  std::int32_t ColourAt(int x, int y) const;
};

}  // namespace glyph
