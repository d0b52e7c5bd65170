/*
 * Makes character art in two steps: area averaging shrinks the picture onto `resized`, one pixel
 * per character, then PictureToText turns those pixels into codes. The row count is either worked
 * out from the cell or given by the caller.
 */
#include "art/picture_art.h"

#include <cmath>

#include "base/raster.h"
#include "art/picture_to_text.h"

namespace glyph {

std::string PictureArt(const Surface& original, PictureSize natural, int artColumns,
                       int cellWidth, int cellHeight, const GlyphToneTable& tones,
                       Surface& resized) {
  const int pictureWidth = original.Width();
  const int pictureHeight = original.Height();
  int rows = ArtRows(natural.width, natural.height, artColumns, cellWidth, cellHeight);
  // Only the part of the picture that the kept rows show is reduced, so the
  // visible art looks the same as if every row had been made.
  int sourceHeight = pictureHeight;
  // A 1 x 20000 picture at 100 columns with 8 x 16 cells would need 1000000 rows, so the 8192 kept
  // rows are made from its top 164 pixel rows (20000 x 8192 / 1000000, rounded).
  if (rows > kMaxArtRows) {
    sourceHeight = static_cast<int>(
        std::lround(static_cast<double>(pictureHeight) * kMaxArtRows / rows));
    rows = kMaxArtRows;
  }
  if (rows <= 0 || !resized.Resize(artColumns, rows) || resized.Width() <= 0) {
    resized.Resize(0, 0);
    return {};
  }
  StretchCopyAveraged(original, Rect{0, 0, pictureWidth, sourceHeight}, resized,
                      Rect{0, 0, artColumns, rows});
  return PictureToText(resized, tones);
}

std::string PictureArtOfRows(const Surface& original, int artColumns, int rows,
                             const GlyphToneTable& tones, Surface& resized) {
  // The row count is taken as given, with no kMaxArtRows limit here.
  if (original.Width() <= 0 || original.Height() <= 0 || artColumns <= 0 || rows <= 0 ||
      !resized.Resize(artColumns, rows) || resized.Width() <= 0) {
    resized.Resize(0, 0);
    return {};
  }
  StretchCopyAveraged(original, Rect{0, 0, original.Width(), original.Height()}, resized,
                      Rect{0, 0, artColumns, rows});
  return PictureToText(resized, tones);
}

}  // namespace glyph
