/*
 * Measures a font into the tables that conversions choose glyphs from. Saver art goes through
 * CalibrateArtTones, which measures, narrows the candidates, then builds the grey-to-glyph table;
 * reading art goes through MeasureReadingGlyphs. Both report failure in the result's error text,
 * so callers check that before using the cell or tables.
 */
#include "art/command/art_tones.h"

#include <algorithm>

#include "art/text_target.h"
#include "base/memory_surface.h"

namespace glyph::art {

bool KeepOnlyCodes(GlyphToneTable& tones, int first, int last) {
  // The range starts inside out, so the first code that fits sets both ends. When none fits it
  // stays 255 to 0, and the caller stops before building a table from it.
  tones.toneMin = 255.0f;
  tones.toneMax = 0.0f;
  bool any = false;
  for (int code = 0; code <= 255; ++code) {
    if (code < first || code > last) {
      tones.fitsCell[code] = false;
      continue;
    }
    if (!tones.fitsCell[code]) continue;
    any = true;
    tones.toneMin = std::min(tones.toneMin, tones.glyphTone[code]);
    tones.toneMax = std::max(tones.toneMax, tones.glyphTone[code]);
  }
  return any;
}

ArtTones CalibrateArtTones(TextService& text, std::u16string_view face, int points,
                           Charset charset, bool invert) {
  ArtTones art;
  MemorySurface cell;
  TextTarget target(cell);
  SetArtFont(target, text, face, points);
  art.tones.CalibrateGlyphs(target);
  art.cellWidth = cell.Width();
  art.cellHeight = cell.Height();
  art.font = target.font;
  if (art.cellWidth <= 0 || art.cellHeight <= 0) {
    art.error = "the font gives no character cell";
    return art;
  }
  // Narrowing has to come before BuildToneTable, so that the table is made from the remaining
  // codes and their range.
  if (charset == Charset::kAscii && !KeepOnlyCodes(art.tones, 32, 126)) {
    art.error = "no ASCII character of the font fits its cell";
    return art;
  }
  art.tones.BuildToneTable();
  if (invert) std::reverse(art.tones.toneToGlyph.begin(), art.tones.toneToGlyph.end());
  return art;
}

ArtTones MeasureReadingGlyphs(TextService& text, std::u16string_view face, int points,
                              Charset charset) {
  ArtTones art;
  art.font = text.CreateFont(face, points, /*fixedPitch=*/true, TextQuality::Smooth);
  MemorySurface cell;
  const bool ascii = charset == Charset::kAscii;
  if (!art.reading.Measure(*art.font, cell, ascii ? 32 : GlyphToneTable::kFirstMeasuredCode,
                           ascii ? 126 : 255)) {
    // A positive width means the cell was measured, so the characters are what failed.
    art.error = art.reading.CellWidth() > 0 ? "no character of the set fits the font's cell"
                                            : "the font gives no character cell";
    return art;
  }
  art.cellWidth = art.reading.CellWidth();
  art.cellHeight = art.reading.CellHeight();
  return art;
}

}  // namespace glyph::art
