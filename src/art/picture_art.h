#pragma once
#include <string>

#include "base/surface.h"
#include "platform/pictures.h"
#include "art/glyph_tone_table.h"

namespace glyph {

// Art taller than this keeps its top rows only (far below any screen's
// bottom edge), so that a freak picture, such as one pixel wide and
// thousands high, cannot exhaust memory.
constexpr int kMaxArtRows = 8192;

// The character art of a picture: shrinks `original` by area averaging onto
// `resized` (artColumns wide, ArtRows high for the natural size and the
// cell), then converts it with the tone table. The row count comes from the
// natural size, the pixels from the surface, so a picture decoded smaller
// than its natural size gives the rows the whole picture gives. Art taller
// than kMaxArtRows keeps its top rows at their scale: only the part of the
// picture that those rows show is reduced.
//
// An empty picture, no columns, no cell or a row count of 0 gives "" and an
// empty `resized`. The tone table is only read, so one calibrated table can
// serve many conversions at once, each with a `resized` of its own.
std::string PictureArt(const Surface& original, PictureSize natural, int artColumns,
                       int cellWidth, int cellHeight, const GlyphToneTable& tones,
                       Surface& resized);

// The same at a row count the caller chose (rows > 0): the whole of
// `original` shrunk onto artColumns x rows. "" for an empty picture, no
// columns or no rows, or when `resized` cannot be had.
std::string PictureArtOfRows(const Surface& original, int artColumns, int rows,
                             const GlyphToneTable& tones, Surface& resized);

}  // namespace glyph
