#pragma once
#include <string>
#include <string_view>

#include "platform/pictures.h"
#include "base/surface.h"
#include "platform/text.h"
#include "art/glyph_tone_table.h"
#include "art/picture_art.h"
#include "art/text_target.h"

namespace glyph {

// Turns pictures into character art and prints it. The saver window owns
// one, together with the two hidden surfaces it works on (the measuring
// cell and the down-scaled copy), and uses it in this order:
//
//   ArtRenderer art(charScanSurface, resizedSurface);
//   SetArtFont(art.CharScan(), services.text, u"Lucida Console", 4);
//   art.CalibrateGlyphs();          // once, while the window loads
//   art.BuildToneTable();
//   // then for every picture, after loading it into the original surface:
//   int columns = art.ArtColumnsFor(screenPixelsX);
//   art.RenderArt(original, columns, windowTarget);
//
// windowTarget is the saver window's surface with its background (the
// window colour) and ink (the window text colour); RenderArt gives it the
// art font itself. The surfaces must outlive the renderer.
class ArtRenderer {
 public:
  ArtRenderer(Surface& charScan, Surface& resized);

  // The measuring cell: give it the art font before calibrating. After
  // calibration its surface is one character cell in size.
  TextTarget& CharScan() { return charScan_; }
  const TextTarget& CharScan() const { return charScan_; }

  void CalibrateGlyphs() { tones_.CalibrateGlyphs(charScan_); }
  void BuildToneTable() { tones_.BuildToneTable(); }
  // For light ink on a dark background, after BuildToneTable: grey g then
  // prints the character grey 255 - g would, so that the art still reads
  // as the picture.
  void ReverseToneTable();
  const GlyphToneTable& Tones() const { return tones_; }

  // The art cell in pixels (the size of "A" in the art font), known after
  // calibration; 0 x 0 before.
  int CellWidth() const { return charScan_.surface.Width(); }
  int CellHeight() const { return charScan_.surface.Height(); }

  // Characters per art row for a screen this many pixels wide: the width
  // divided by the cell width, rounded down; 0 when there is no cell.
  int ArtColumnsFor(int screenPixelsX) const;

  // Converts the picture with PictureArt (on the resized surface, with the
  // renderer's tones), stores the art in ArtText(), then clears the window
  // to its background and prints the art from its top-left corner in the
  // art font, one cell height per row (rows wholly below the window's bottom
  // edge are not printed: they would not show).
  //
  // An empty picture, no columns, no cell or a row count of 0 gives no art:
  // ArtText() is empty and the window is only cleared. Art taller than
  // kMaxArtRows keeps its top kMaxArtRows rows (far below any screen's
  // bottom edge), so a freak picture, such as one pixel wide and thousands
  // high, cannot exhaust memory.
  void RenderArt(const Surface& original, int artColumns, TextTarget& window);
  // The same for a picture held smaller than its natural size (a huge photo
  // decoded reduced): the row count comes from the natural size, the pixels
  // from the surface, so the art has the rows the whole picture gives.
  void RenderArt(const Surface& original, PictureSize natural, int artColumns,
                 TextTarget& window);

  // The art of the last converted picture: byte codes, rows joined by CR LF.
  const std::string& ArtText() const { return artText_; }
  const Surface& Resized() const { return resized_; }

  static constexpr int kMaxArtRows = glyph::kMaxArtRows;

 private:
  // The leading rows of ArtText() that reach into a window this high.
  std::string_view RowsReaching(int windowHeight) const;

  TextTarget charScan_;
  Surface& resized_;
  GlyphToneTable tones_;
  std::string artText_;
};

}  // namespace glyph
