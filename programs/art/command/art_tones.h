#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "art/glyph_tone_table.h"
#include "art/reading_glyphs.h"
#include "art/command/options.h"
#include "platform/text.h"

namespace glyph::art {

// The calibrated art font: its tone table, measured once and then only
// read (by every conversion at once), its cell and the font itself.
struct ArtTones {
  GlyphToneTable tones;
  int cellWidth = 0;
  int cellHeight = 0;
  std::shared_ptr<const Font> font;
  std::string error;  // not empty: the font gives no usable cell
  ReadingGlyphs reading;  // for reading art (MeasureReadingGlyphs); empty for the saver's
};

// Measures the font as a terminal prints it (smooth, at its size), for
// reading art: the codes of the set (cp437: 31..255, ascii: 32..126) that
// the face has and that fit its cell. The cell is the font's own.
ArtTones MeasureReadingGlyphs(TextService& text, std::u16string_view face, int points,
                              Charset charset);

// Measures the font as the saver does (SetArtFont, CalibrateGlyphs,
// BuildToneTable). With the ascii set only codes 32..126 compete: the
// others are measured but never chosen, and the tone range spans the ASCII
// codes alone, so grey 0 still prints the darkest of them. Inverted, grey g
// prints what grey 255 - g would: light ink on a dark background shows a
// character's tone reversed.
ArtTones CalibrateArtTones(TextService& text, std::u16string_view face, int points,
                           Charset charset, bool invert);

// Leaves only the codes first..last as candidates of the table and spans its
// tone range over those of them that fit the cell. False when none fits.
bool KeepOnlyCodes(GlyphToneTable& tones, int first, int last);

}  // namespace glyph::art
