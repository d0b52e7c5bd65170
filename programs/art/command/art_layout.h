#pragma once
#include "art/command/options.h"
#include "base/picture_size.h"

namespace glyph::art {

// How many cells across and down a picture's reading art takes.
struct ArtCells {
  int columns = 0;
  int rows = 0;
};

// The reading art's cells for a picture of natural size `picture`, in
// cells of cellWidth x cellHeight, so that the picture keeps its shape
// unless both --columns and --rows (or --size) are given: with one of them
// the other follows from the picture; with neither, defaultColumns across.
// fitRows above 0 (a terminal's height to keep within) shrinks the art of a
// picture taller than wide to that many rows, fewer columns with them.
ArtCells ReadingArtCells(PictureSize picture, const Options& options, int defaultColumns,
                         int fitRows, int cellWidth, int cellHeight);

}  // namespace glyph::art
