#pragma once
#include <string>

#include "base/surface.h"
#include "art/glyph_tone_table.h"

namespace glyph {

// The character art of the surface's pixels: one row per pixel row, one
// character code (byte) per pixel, toneToGlyph[grey of the pixel]; rows
// joined by CR LF, none after the last. An empty surface gives "".
std::string PictureToText(const Surface& surface, const GlyphToneTable& tones);

// The number of art rows for a picture of pictureWidth x pictureHeight
// shown artColumns cells wide in cells of cellWidth x cellHeight: the
// picture's height scaled by the same factor as its width, divided by the
// cell's height-to-width ratio, rounded to the nearest whole row (halves to
// even). 0 when any size is zero or less.
int ArtRows(int pictureWidth, int pictureHeight, int artColumns, int cellWidth, int cellHeight);

}  // namespace glyph
