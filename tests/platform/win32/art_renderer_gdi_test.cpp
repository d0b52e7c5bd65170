// The character-art renderer with the real Windows text renderer.
#include "platform/win32/dib_surface.h"
#include "platform/win32/gdi_text.h"

#include <gtest/gtest.h>

#include <set>

#include "base/memory_surface.h"
#include "base/raster.h"
#include "art/art_renderer.h"

namespace glyph::win32 {
namespace {

class ArtRendererGdiTest : public ::testing::Test {
 protected:
  ArtRendererGdiTest() {
    SetArtFont(art.CharScan(), text, u"Lucida Console", 4);
    art.CalibrateGlyphs();
    art.BuildToneTable();
  }

  // The ink tone of the printed cell at (column, row) of the window.
  float PrintedTone(int column, int row) {
    MemorySurface cell(art.CellWidth(), art.CellHeight());
    BlockCopy(windowSurface, column * art.CellWidth(), row * art.CellHeight(), art.CellWidth(),
              art.CellHeight(), cell, 0, 0);
    return MeasureInk(cell);
  }

  GdiTextService text;
  DibSurface charScan, resized, windowSurface{640, 200};
  ArtRenderer art{charScan, resized};
};

TEST_F(ArtRendererGdiTest, ArtCellIsNotEmptyAndCharactersDiffer) {
  EXPECT_GT(art.CellWidth(), 0);
  EXPECT_GT(art.CellHeight(), 0);
  const GlyphToneTable& tones = art.Tones();
  EXPECT_EQ(tones.glyphTone[' '], 255.0f);  // a blank prints no ink
  EXPECT_LT(tones.toneMin, tones.toneMax);
  const std::set<int> used(tones.toneToGlyph.begin(), tones.toneToGlyph.end());
  EXPECT_GT(used.size(), 4u);
}

TEST_F(ArtRendererGdiTest, GreyRampPrintsCharactersOfRisingTone) {
  // Black on the left to white on the right, printed black on white so the
  // printed cells can be measured like the calibration cell.
  MemorySurface ramp(256, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) ramp.Row(y)[x] = static_cast<Pixel>(x * 0x010101);
  TextTarget window(windowSurface);
  window.background = kWhite;
  window.ink = kBlack;
  const int columns = art.ArtColumnsFor(windowSurface.Width()) / 2;
  art.RenderArt(ramp, columns, window);
  ASSERT_GT(columns, 8);
  ASSERT_FALSE(art.ArtText().empty());

  // The codes of the first row, as the tone table chose them.
  const std::string firstRow = art.ArtText().substr(0, art.ArtText().find("\r\n"));
  ASSERT_EQ(firstRow.size(), static_cast<std::size_t>(columns));
  float previous = -1.0f;
  for (int x = 0; x < columns; ++x) {
    const int code = static_cast<unsigned char>(firstRow[x]);
    EXPECT_GE(code, GlyphToneTable::kFirstMeasuredCode);
    // What the window shows is what the cell measured, and it gets lighter.
    const float printed = PrintedTone(x, 0);
    EXPECT_EQ(printed, art.Tones().glyphTone[code]) << "column " << x << " code " << code;
    EXPECT_GE(printed, previous) << "column " << x;
    previous = printed;
  }
  EXPECT_EQ(PrintedTone(0, 0), art.Tones().toneMin);
  EXPECT_EQ(PrintedTone(columns - 1, 0), art.Tones().toneMax);
}

}  // namespace
}  // namespace glyph::win32
