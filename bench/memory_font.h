#pragma once
#include <memory>

#include "platform/text.h"

namespace glyph::bench {

// A fixed-pitch font of 3 x 6 cells (the size of the art font under Wine)
// that draws each character as a fixed pseudo-random ink pattern straight
// into surface memory, so the portable code can be timed without a
// platform's text renderer.
class MemoryFont final : public Font {
 public:
  std::u16string FaceName() const override { return u"Memory Mono"; }
  int Points() const override { return 4; }
  TextSize Measure(std::u16string_view text) const override;
  void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
             Colour background) const override;

  static constexpr int kCellWidth = 3;
  static constexpr int kCellHeight = 6;
};

class MemoryTextService final : public TextService {
 public:
  std::unique_ptr<Font> CreateFont(std::u16string_view face, double points, bool fixedPitch,
                                   TextQuality quality) override;
};

}  // namespace glyph::bench
