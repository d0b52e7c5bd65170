/*
 * Prints a picture as character art in a window. RenderArt has PictureArt make the text with the
 * calibrated tones, keeps it in artText_, then prints just the rows that RowsReaching finds
 * visible. The cell size is read from the charScan_ surface, so calibration must come first.
 */
#include "art/art_renderer.h"

#include <algorithm>

#include "art/art_charset.h"
#include "art/picture_art.h"

namespace glyph {

ArtRenderer::ArtRenderer(Surface& charScan, Surface& resized)
    : charScan_(charScan), resized_(resized) {}

void ArtRenderer::ReverseToneTable() {
  // Works in place: a second call undoes the first, and a later BuildToneTable drops the reversal.
  std::reverse(tones_.toneToGlyph.begin(), tones_.toneToGlyph.end());
}

int ArtRenderer::ArtColumnsFor(int screenPixelsX) const {
  const int cellWidth = CellWidth();
  if (cellWidth <= 0 || screenPixelsX <= 0) return 0;
  return screenPixelsX / cellWidth;
}

void ArtRenderer::RenderArt(const Surface& original, int artColumns, TextTarget& window) {
  RenderArt(original, PictureSize{original.Width(), original.Height()}, artColumns, window);
}

void ArtRenderer::RenderArt(const Surface& original, PictureSize natural, int artColumns,
                            TextTarget& window) {
  artText_ = PictureArt(original, natural, artColumns, CellWidth(), CellHeight(), tones_,
                        resized_);

  // The window prints with the very font the cell was measured in.
  window.font = charScan_.font;
  window.surface.Clear(window.background);
  const std::string_view shown = RowsReaching(window.surface.Height());
  if (!shown.empty() && window.font) {
    window.font->Print(window.surface, 0, 0, ArtTextToUtf16(shown), window.ink,
                       window.background);
    window.surface.Flush();
  }
}

std::string_view ArtRenderer::RowsReaching(int windowHeight) const {
  const int cellHeight = CellHeight();
  if (cellHeight <= 0 || windowHeight <= 0) return {};
  // Rows below the bottom edge print nothing visible; leaving them out
  // spares the printing of art much taller than the window.
  int rows = (windowHeight + cellHeight - 1) / cellHeight;
  std::size_t end = 0;
  // Each turn stops at a row's CR LF and steps over it except on the last, so the view has no
  // trailing break. A window 100 high with 12-pixel cells takes (100 + 11) / 12 = 9 rows, the
  // ninth showing 4 pixels.
  while (rows-- > 0) {
    end = artText_.find("\r\n", end);
    if (end == std::string::npos) return artText_;
    if (rows > 0) end += 2;
  }
  return std::string_view(artText_).substr(0, end);
}

}  // namespace glyph
