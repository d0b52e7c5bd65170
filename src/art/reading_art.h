#pragma once
#include <string>
#include <vector>

#include "art/reading_glyphs.h"
#include "base/colour.h"
#include "base/surface.h"
#include "base/picture_size.h"

namespace glyph {

// How art meant for reading (in a terminal, say) is made.
struct ReadingArtStyle {
  // The picture's own grey range, robustly found (RobustGreyRange), is
  // spread over the glyphs' whole tone range; otherwise greys are taken as
  // they are, as the saver takes them.
  bool stretchGreys = true;
  // Each cell's glyph is the one whose parts match the picture's parts
  // under it (ReadingGlyphs::NearestByShape) wherever the cell is not
  // flat; otherwise the one of the nearest mean tone.
  bool followEdges = true;
  // Light ink on a dark background: a glyph's ink then shows light, so a
  // light grey asks for much ink.
  bool lightInk = false;
};

// The grey levels below which and above which 1 % of the pixels lie: the
// picture's own range, which a few outlying pixels cannot widen.
struct GreyRange {
  int low = 0;
  int high = 255;
};
GreyRange RobustGreyRange(const Surface& picture);

// The art of `parts`, a picture already reduced to kShapeColumns x
// kShapeRows pixels per character cell (its width and height multiples of
// those): one byte code per cell, rows joined by CR LF, none after the
// last. When cellColours is given it receives each cell's ink, row by row:
// the ink that makes the cell, printed with its glyph on the background,
// show the cell's mean colour at the grey the glyph stands for (black or
// white ink for a grey picture, as without colour). An empty surface
// gives "".
std::string ReadingArtOfParts(const Surface& parts, const ReadingGlyphs& glyphs,
                              const ReadingArtStyle& style, std::vector<Colour>* cellColours);

// The picture's art for reading, `columns` x `rows` cells: `original`
// (perhaps decoded smaller than its natural size) reduced by area averaging onto
// `parts`, then ReadingArtOfParts; a picture with fewer pixels across than
// the cells have parts is reduced to one pixel per cell instead, and each
// cell takes the glyph of its tone. Rows beyond kMaxArtRows are left out as
// PictureArt leaves them. No columns or rows, or an empty picture, give ""
// and an empty `parts`.
std::string ReadingPictureArt(const Surface& original, int columns, int rows,
                              const ReadingGlyphs& glyphs, const ReadingArtStyle& style,
                              Surface& parts, std::vector<Colour>* cellColours);

// The art's rows for `columns` cells across, or its columns for `rows`
// down, so that the picture keeps its shape in cells of cellWidth x
// cellHeight; at least 1, nearest whole cell, 0 for any size of 0 or less.
int RowsForColumns(PictureSize picture, int columns, int cellWidth, int cellHeight);
int ColumnsForRows(PictureSize picture, int rows, int cellWidth, int cellHeight);

}  // namespace glyph
