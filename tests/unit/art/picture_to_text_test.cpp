/*
 * Checks the conversion of a surface to text and the row count that keeps a picture's proportions.
 * The text tests fill a surface in memory, convert it through a table of sixteen letters and
 * compare the string, whole or split at its separators. The row count needs no surface: a table of
 * sizes pins its scaling, its rounding and its zero results.
 */
#include "art/picture_to_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory_surface.h"

namespace glyph {
namespace {

// A table printing 'a' for greys 0..15, 'b' for 16..31, ... 'p' for 240..255.
GlyphToneTable LetterTable() {
  GlyphToneTable tones;
  // Integer division puts sixteen greys in each band: grey 100 gives 100 / 16 = 6, the letter 'g',
  // and 255 gives 15, the letter 'p'.
  for (int grey = 0; grey <= 255; ++grey) tones.toneToGlyph[grey] = 'a' + grey / 16;
  return tones;
}

// The first row sets the width, so there must be at least one row and none may be longer than the
// first, or its pixels would be written past the row's end.
void Fill(MemorySurface& s, const std::vector<std::vector<Colour>>& rows) {
  s.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      s.Row(static_cast<int>(y))[x] = ColourToPixel(rows[y][x]);
    }
  }
}

std::vector<std::string> SplitRows(const std::string& art) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t at; (at = art.find("\r\n", start)) != std::string::npos; start = at + 2) {
    rows.push_back(art.substr(start, at - start));
  }
  // The rest is pushed even when empty, so a separator after the last row would show up as one row
  // too many.
  rows.push_back(art.substr(start));
  return rows;
}

TEST(PictureToText, EachPixelBecomesTheCodeOfItsGrey) {
  MemorySurface s;
  Fill(s, {{kWhite, kBlack, MakeColour(100, 100, 100)},
           {MakeColour(255, 0, 0), MakeColour(0, 48, 0), MakeColour(16, 16, 15)}});
  // greys: 255 0 100 / 85 16 16 (15.67 rounds up)
  EXPECT_EQ(PictureToText(s, LetterTable()), "pag\r\nfbb");
}

TEST(PictureToText, RowsJoinedByCrLfWithNoneAfterTheLast) {
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {4, 1}, {1, 3}, {7, 5}};
  for (const auto& size : sizes) {
    MemorySurface s(size.width, size.height);
    s.Clear(kWhite);
    const std::string art = PictureToText(s, LetterTable());
    // One byte for each pixel and two for each gap between rows: 7 x 5 gives 35 + 2 * 4 = 43.
    EXPECT_EQ(art.size(), static_cast<std::size_t>(size.width * size.height +
                                                   2 * (size.height - 1)));
    const std::vector<std::string> rows = SplitRows(art);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(size.height));
    for (const std::string& row : rows) EXPECT_EQ(row, std::string(size.width, 'p'));
  }
}

TEST(PictureToText, EmptySurfaceGivesNoText) {
  MemorySurface s;
  EXPECT_EQ(PictureToText(s, LetterTable()), "");
}

TEST(ArtRows, PictureHeightScaledAsItsWidthOverTheCellRatio) {
  // The expected rows are pictureHeight * columns * cellWidth / (pictureWidth * cellHeight),
  // rounded: 1080 * 640 * 3 / (1920 * 6) = 180.
  const struct {
    const char* name;
    int pictureWidth, pictureHeight, columns, cellWidth, cellHeight;
    int rows;
  } cases[] = {
      {"screen-shaped picture", 1920, 1080, 640, 3, 6, 180},
      {"square picture", 1000, 1000, 640, 3, 6, 320},
      {"tall picture is not limited to the screen", 1080, 1920, 640, 3, 6, 569},
      {"fraction below a half rounds down", 10, 12, 10, 1, 5, 2},     // 2.4
      {"fraction above a half rounds up", 10, 13, 10, 1, 5, 3},       // 2.6
      {"half rounds to even, down", 10, 5, 10, 1, 2, 2},               // 2.5
      {"half rounds to even, up", 10, 7, 10, 1, 2, 4},                 // 3.5
      {"very wide and low gives no row", 10000, 1, 10, 3, 6, 0},
      {"empty picture", 0, 0, 640, 3, 6, 0},
      {"no columns", 100, 100, 0, 3, 6, 0},
      {"no cell", 100, 100, 640, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArtRows(c.pictureWidth, c.pictureHeight, c.columns, c.cellWidth, c.cellHeight),
              c.rows)
        << c.name;
  }
}

}  // namespace
}  // namespace glyph
