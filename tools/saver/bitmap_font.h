#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace glyph::tools {

// A small fixed-pitch bitmap font of 4 x 6 cells (3 x 5 glyphs with a
// column and a row of spacing), so the generator can render character art
// with the program's own renderer without any system font. It knows the
// printable ASCII characters and the shade and block characters of the art
// character set; every other character prints blank.
class BitmapFont : public Font {
 public:
  static constexpr int kCellWidth = 4;
  static constexpr int kCellHeight = 6;

  BitmapFont();
  std::u16string FaceName() const override { return u"Glyphorama tool font"; }
  int Points() const override { return 4; }
  TextSize Measure(std::u16string_view text) const override;
  void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
             Colour background) const override;

 private:
  // One cell per glyph: bit (row * 4 + column) set where there is ink.
  using Cell = std::uint32_t;
  Cell CellOf(char16_t c) const;

  std::array<Cell, 128> ascii_{};
  std::array<std::pair<char16_t, Cell>, 8> blocks_{};
};

class BitmapTextService : public TextService {
 public:
  std::unique_ptr<Font> CreateFont(std::u16string_view, double, bool, TextQuality) override {
    return std::make_unique<BitmapFont>();
  }
};

}  // namespace glyph::tools
