#pragma once
#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/linux/freetype_library.h"
#include "platform/text.h"

namespace glyph::linux_host {

// A FreeType face at one size. Every character prints inside its own cell,
// one advance wide and one line high, and nothing of it outside: printed
// text is then exactly the side-by-side cells that measuring one character
// saw. Crisp glyphs are rendered monochrome (pure ink or pure background);
// smooth ones anti-aliased. Rendered glyphs are kept, so a screen of art
// renders each distinct character once.
//
// Measuring and printing may be called from several threads; the calls are
// serialised on the font.
class FreeTypeFont final : public Font {
 public:
  // Takes ownership of face, which must already have its size set.
  FreeTypeFont(std::shared_ptr<FreeTypeLibrary> library, FT_Face face, std::u16string faceName,
               int points, TextQuality quality);
  ~FreeTypeFont() override;
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  std::u16string FaceName() const override { return faceName_; }
  int Points() const override { return points_; }
  TextSize Measure(std::u16string_view text) const override;
  bool HasGlyph(char16_t c) const override;
  void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
             Colour background) const override;

  int LineHeight() const { return lineHeight_; }

 private:
  struct Glyph {
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // advance x line height, rows top-down
    // The coverage in the colours it was last printed in, laid out alike:
    // art prints tens of thousands of cells in one pair of colours.
    std::vector<Pixel> painted;
    Pixel paintedInk = 0, paintedBackground = 0;
  };

  // The caller of these holds mutex_. A glyph once made stays where it is.
  Glyph& GlyphOf(char32_t c) const;
  Glyph Render(char32_t c) const;
  static void Paint(Glyph& glyph, Pixel ink, Pixel background);
  // Draws one line of text, its glyphs in order from x, its top at top.
  void DrawLine(const std::vector<const Glyph*>& shapes, Surface& target, int x, int top) const;

  std::shared_ptr<FreeTypeLibrary> library_;
  FT_Face face_;
  std::u16string faceName_;
  int points_;
  bool crisp_;
  int ascent_ = 0;
  int lineHeight_ = 0;

  mutable std::mutex mutex_;
  // Index + 1 into glyphs_ of each character of the Basic Multilingual
  // Plane, by pages of 256 made when first used; other planes in a map.
  using Page = std::array<std::uint32_t, 256>;
  mutable std::array<std::unique_ptr<Page>, 256> pages_;
  mutable std::unordered_map<char32_t, std::uint32_t> astral_;
  mutable std::deque<Glyph> glyphs_;
  mutable std::vector<Pixel> lineRow_;  // DrawLine's buffer, kept between lines
};

// Splits UTF-16 text into lines at CR LF and decodes each line's
// characters; an unpaired surrogate becomes U+FFFD.
std::vector<std::u32string> TextLines(std::u16string_view text);

}  // namespace glyph::linux_host
