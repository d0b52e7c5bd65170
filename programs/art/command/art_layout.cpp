/*
 * Turns a picture's size and the user's columns and rows into a cell grid: given numbers are taken
 * first, a missing one follows from the picture's shape, and the fit height is applied last.
 */
#include "art/command/art_layout.h"

#include <algorithm>

#include "art/reading_art.h"

namespace glyph::art {

ArtCells ReadingArtCells(PictureSize picture, const Options& options, int defaultColumns,
                         int fitRows, int cellWidth, int cellHeight) {
  ArtCells cells;
  if (options.columns > 0 && options.rows > 0) return {options.columns, options.rows};
  if (options.rows > 0) {
    cells.rows = options.rows;
    cells.columns =
        std::min(ColumnsForRows(picture, cells.rows, cellWidth, cellHeight), kMaxColumns);
    return cells;
  }
  cells.columns = options.columns > 0 ? options.columns : defaultColumns;
  cells.rows = RowsForColumns(picture, cells.columns, cellWidth, cellHeight);
  // Only the default width gives way to fitRows; columns the user asked for stay, however many
  // rows they need.
  if (options.columns <= 0 && fitRows > 0 && picture.height > picture.width &&
      cells.rows > fitRows) {
    cells.rows = fitRows;
    cells.columns =
        std::min(cells.columns, ColumnsForRows(picture, cells.rows, cellWidth, cellHeight));
  }
  return cells;
}

}  // namespace glyph::art
