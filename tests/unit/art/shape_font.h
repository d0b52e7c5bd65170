#pragma once
#include <functional>
#include <map>
#include <string>

#include "base/colour.h"
#include "platform/text.h"

namespace glyph::testing {

// Whether a character inks pixel (x, y) of its cell.
using InkAt = std::function<bool(int x, int y, int width, int height)>;

// A fixed-pitch font of drawn shapes: each character of its table inks the
// pixels its shape says, the others print nothing and are missing from the
// face (HasGlyph is false) unless `allDrawn`.
class ShapeFont final : public Font {
 public:
  ShapeFont(int width, int height, std::map<char16_t, InkAt> shapes)
      : width_(width), height_(height), shapes_(std::move(shapes)) {}

  std::u16string FaceName() const override { return u"Shape Mono"; }
  int Points() const override { return 11; }
  TextSize Measure(std::u16string_view text) const override {
    return {width_ * static_cast<int>(text.size()), height_};
  }
  bool HasGlyph(char16_t c) const override { return shapes_.count(c) > 0; }
  void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
             Colour background) const override {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto shape = shapes_.find(text[i]);
      for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
          const int tx = x + static_cast<int>(i) * width_ + px, ty = y + py;
          if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height()) continue;
          const bool inked = shape != shapes_.end() && shape->second(px, py, width_, height_);
          target.Row(ty)[tx] = ColourToPixel(inked ? ink : background);
        }
      }
    }
  }

 private:
  int width_, height_;
  std::map<char16_t, InkAt> shapes_;
};

// Block shapes as a terminal font draws them: the full block, the halves,
// a checkered half shade, a dot and the blank.
inline std::map<char16_t, InkAt> BlockShapes() {
  return {
      {u' ', [](int, int, int, int) { return false; }},
      {u'█', [](int, int, int, int) { return true; }},
      {u'▌', [](int x, int, int w, int) { return x < w / 2; }},
      {u'▐', [](int x, int, int w, int) { return x >= w / 2; }},
      {u'▀', [](int, int y, int, int h) { return y < h / 2; }},
      {u'▄', [](int, int y, int, int h) { return y >= h / 2; }},
      {u'▒', [](int x, int y, int, int) { return (x + y) % 2 == 0; }},
      {u'.', [](int x, int y, int w, int h) { return x == w / 2 && y == h - 2; }},
  };
}

}  // namespace glyph::testing
