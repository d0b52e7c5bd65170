#pragma once
#include <array>
#include <cstdint>

#include "base/surface.h"
#include "art/text_target.h"

namespace glyph {

// The ink tone of what the surface shows: 255 x (pure-white pixels) /
// (all pixels), in single precision. 255.0 for a blank surface (and for an
// empty one, which shows nothing). Any pixel not exactly white, grey
// anti-aliasing included, counts as ink.
float MeasureInk(const Surface& surface);

// How light each character of the art font prints, and which character to
// print for each grey level. Filled once, before the first picture is
// converted, and unchanged afterwards.
class GlyphToneTable {
 public:
  // Codes below this are never measured, nor ever chosen for the art.
  static constexpr int kFirstMeasuredCode = 31;

  // Measures every code from 31 to 255 on the cell, which must already have
  // the art font (SetArtFont): sizes the cell to the text "A", then prints
  // each character black on white at (0, 0) and measures its ink. Sets
  // toneMin and toneMax over the measured codes that fit the cell. A target
  // without a font measures every code as blank.
  //
  // A character whose advance is not the cell width (a substitute font may
  // print some characters two cells wide) would shift the rest of its row
  // off the grid of cells, so it is marked as not fitting and never chosen.
  void CalibrateGlyphs(TextTarget& cell);

  // toneToGlyph[g] = NearestGlyph(g) for every grey level g.
  void BuildToneTable();

  // The code whose measured tone is nearest to the tone that grey aims at:
  // toneMin + (toneMax - toneMin) x grey / 255 (double precision, then
  // single). Only measured codes (31..255) that fit the cell are
  // candidates, so the darkest grey prints the darkest measured character;
  // of codes at the same distance the lowest wins.
  std::int32_t NearestGlyph(std::int32_t grey) const;

  std::array<float, 256> glyphTone{};  // by code; codes 0..30 keep 0.0
  float toneMin = 0.0f;                // over codes 31..255
  float toneMax = 0.0f;
  std::array<std::int32_t, 256> toneToGlyph{};  // by grey level
  // By code: the character advances exactly one cell. All true until a
  // calibration finds otherwise.
  std::array<bool, 256> fitsCell = AllCodes();

 private:
  static constexpr std::array<bool, 256> AllCodes() {
    std::array<bool, 256> all{};
    all.fill(true);
    return all;
  }
};

}  // namespace glyph
