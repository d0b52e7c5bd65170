#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/surface.h"
#include "platform/text.h"

namespace glyph {

// Each character cell of reading art is compared with the glyphs part by
// part: kShapeColumns x kShapeRows equal parts, row by row. Two by four
// parts of a terminal's cell (about 9 x 18 pixels) are close to square, so
// a vertical edge and a horizontal one weigh alike.
inline constexpr int kShapeColumns = 2;
inline constexpr int kShapeRows = 4;
inline constexpr int kShapeParts = kShapeColumns * kShapeRows;

using GlyphShape = std::array<float, kShapeParts>;

// One glyph as it prints black on white where the text is read.
struct ReadingGlyph {
  std::uint8_t code = 0;
  float tone = 255.0f;  // the mean grey of its cell, 0 (all ink) .. 255 (none)
  GlyphShape shape{};   // the mean grey of each part of the cell
};

// The glyphs of the font the art is read in (a terminal's face at its
// size), measured as that font prints them: anti-aliased grey counts by its
// grey, not as ink. Measured once, then only read, so many conversions
// may share one.
class ReadingGlyphs {
 public:
  // Sizes `cell` to the font's "A" and prints every code from firstCode to
  // lastCode (their ArtCharacter) black on white at its top-left corner,
  // measuring the whole cell's and each part's mean grey. A code the font
  // has no glyph for, or one that advances other than one cell, is left
  // out. False when no glyph is left or the font gives no cell.
  bool Measure(const Font& font, Surface& cell, int firstCode, int lastCode);

  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  // The measured glyphs, lightest last; of equal tones the lower code first.
  const std::vector<ReadingGlyph>& Glyphs() const { return glyphs_; }
  float ToneMin() const { return glyphs_.empty() ? 0.0f : glyphs_.front().tone; }
  float ToneMax() const { return glyphs_.empty() ? 255.0f : glyphs_.back().tone; }

  // The glyph whose tone is nearest to the tone that grey 0..255 aims at,
  // ToneMin() + (ToneMax() - ToneMin()) x grey / 255: grey 0 prints the
  // darkest glyph, 255 the lightest. Of equal distances the lower code wins.
  std::uint8_t NearestByTone(int grey) const { return byGrey_[grey & 0xFF]; }

  // The glyph whose parts come nearest (least squared difference) to the
  // target tones of a cell's parts, in the same units as the glyphs'
  // tones. Exact: glyphs are searched outward from the target's mean tone
  // and the search stops where the mean alone already costs more than the
  // best match found.
  std::uint8_t NearestByShape(const GlyphShape& target) const;

  // The measured tone of a code; 255 (blank) for a code not measured.
  float ToneOfCode(std::uint8_t code) const { return toneByCode_[code]; }

 private:
  void BuildGreyTable();

  int cellWidth_ = 0;
  int cellHeight_ = 0;
  std::vector<ReadingGlyph> glyphs_;
  std::array<std::uint8_t, 256> byGrey_{};
  std::array<float, 256> toneByCode_{};
};

}  // namespace glyph
