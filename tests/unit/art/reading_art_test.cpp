#include "art/reading_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "art/art_charset.h"
#include "base/memory_surface.h"
#include "shape_font.h"

namespace glyph {
namespace {

using testing::BlockShapes;
using testing::ShapeFont;

ReadingGlyphs Measured() {
  ShapeFont font(8, 16, BlockShapes());
  MemorySurface cell;
  ReadingGlyphs glyphs;
  EXPECT_TRUE(glyphs.Measure(font, cell, 31, 255));
  return glyphs;
}

float ToneOf(const ReadingGlyphs& glyphs, char code) {
  for (const ReadingGlyph& g : glyphs.Glyphs()) {
    if (g.code == static_cast<std::uint8_t>(code)) return g.tone;
  }
  ADD_FAILURE() << "code not measured";
  return 0;
}

Pixel Grey(int g) { return ColourToPixel(MakeColour(g, g, g)); }

// A picture in parts (kShapeColumns x kShapeRows pixels per cell), its
// pixel at (x, y) of the given grey.
template <typename GreyAt>
MemorySurface PartsOf(int columns, int rows, GreyAt grey) {
  MemorySurface parts(columns * kShapeColumns, rows * kShapeRows);
  for (int y = 0; y < parts.Height(); ++y) {
    for (int x = 0; x < parts.Width(); ++x) parts.Row(y)[x] = Grey(grey(x, y));
  }
  return parts;
}

TEST(ReadingArt, ALowContrastPictureKeepsItsGradient) {
  const ReadingGlyphs glyphs = Measured();
  // Greys 120..125 from left to right: six levels across 24 cells.
  const MemorySurface parts =
      PartsOf(24, 1, [](int x, int) { return 120 + x * 6 / (24 * kShapeColumns); });
  const std::string stretched = ReadingArtOfParts(parts, glyphs, {}, nullptr);
  ASSERT_EQ(stretched.size(), 24u);
  EXPECT_EQ(ToneOf(glyphs, stretched.front()), glyphs.ToneMin());
  EXPECT_EQ(ToneOf(glyphs, stretched.back()), glyphs.ToneMax());
  for (std::size_t i = 1; i < stretched.size(); ++i) {
    EXPECT_LE(ToneOf(glyphs, stretched[i - 1]), ToneOf(glyphs, stretched[i])) << i;
  }
  // Taken as absolute greys, as the saver takes them, it is one grey.
  ReadingArtStyle absolute;
  absolute.stretchGreys = false;
  const std::string flat = ReadingArtOfParts(parts, glyphs, absolute, nullptr);
  EXPECT_EQ(std::set<char>(flat.begin(), flat.end()).size(), 1u);
}

TEST(ReadingArt, AFewOutlyingPixelsDoNotDecideTheRange) {
  // 1000 pixels: 990 from 100 to 150, five black and five white.
  MemorySurface picture(1000, 1);
  for (int x = 0; x < 1000; ++x)
    picture.Row(0)[x] = Grey(x < 5 ? 0 : x >= 995 ? 255 : 100 + (x - 5) * 51 / 990);
  const GreyRange range = RobustGreyRange(picture);
  EXPECT_EQ(range.low, 100);
  EXPECT_EQ(range.high, 150);
}

TEST(ReadingArt, EdgesKeepTheirDirectionAndLightInkReversesTheTones) {
  const ReadingGlyphs glyphs = Measured();
  // Each cell dark on its left, light on its right.
  const MemorySurface edges = PartsOf(3, 2, [](int x, int) { return x % 2 ? 255 : 0; });
  const std::string shaped = ReadingArtOfParts(edges, glyphs, {}, nullptr);
  const char left = static_cast<char>(0xDD);   // ▌ in code page 437
  const char right = static_cast<char>(0xDE);  // ▐
  EXPECT_EQ(shaped, std::string(3, left) + "\r\n" + std::string(3, left));
  ReadingArtStyle toneOnly;
  toneOnly.followEdges = false;
  const std::string toned = ReadingArtOfParts(edges, glyphs, toneOnly, nullptr);
  EXPECT_EQ(toned.find(left), std::string::npos);
  // Light ink shows a dark left half where the glyph leaves the right half.
  ReadingArtStyle lightInk;
  lightInk.lightInk = true;
  EXPECT_EQ(ReadingArtOfParts(edges, glyphs, lightInk, nullptr),
            std::string(3, right) + "\r\n" + std::string(3, right));
}

// One cell of each colour, side by side.
MemorySurface CellsOf(const std::vector<Colour>& colours) {
  MemorySurface parts(static_cast<int>(colours.size()) * kShapeColumns, kShapeRows);
  for (int y = 0; y < parts.Height(); ++y) {
    for (int x = 0; x < parts.Width(); ++x) {
      parts.Row(y)[x] = ColourToPixel(colours[x / kShapeColumns]);
    }
  }
  return parts;
}

// What a terminal shows of a cell: its paper where the glyph leaves it,
// the ink where the glyph inks it, the cell's colour wherever ink can make
// it and the nearest it can come otherwise.
TEST(ReadingArt, EachCellShowsItsColourWhereverItsGlyphsInkCanMakeIt) {
  const ReadingGlyphs glyphs = Measured();
  const std::vector<Colour> colours = {MakeColour(60, 60, 60), MakeColour(190, 190, 190),
                                       MakeColour(200, 40, 40), MakeColour(40, 40, 200)};
  const MemorySurface parts = CellsOf(colours);
  for (const bool lightInk : {false, true}) {
    ReadingArtStyle style;
    style.stretchGreys = false;  // so the colour to show is the cell's own
    style.lightInk = lightInk;
    std::vector<Colour> inks;
    const std::string art = ReadingArtOfParts(parts, glyphs, style, &inks);
    ASSERT_EQ(inks.size(), colours.size());
    const double paper = lightInk ? 0 : 255;
    for (std::size_t cell = 0; cell < colours.size(); ++cell) {
      const double share = 1.0 - glyphs.ToneOfCode(static_cast<std::uint8_t>(art[cell])) / 255.0;
      ASSERT_GT(share, 0.0) << "a blank shows no ink";
      for (const int shift : {0, 8, 16}) {
        const double wanted = colours[cell] >> shift & 0xFF;
        const double ink = inks[cell] >> shift & 0xFF;
        const double low = paper * (1 - share), high = low + 255 * share;
        const double shown = low + ink * share;
        const double nearest = std::clamp(wanted, low, high);
        EXPECT_NEAR(shown, nearest, 1.0)
            << "cell " << cell << " shift " << shift << " light ink " << lightInk;
      }
    }
  }
}

TEST(ReadingArt, RowsFollowTheCellsAspectSoACircleStaysRound) {
  struct Case {
    PictureSize picture;
    int columns, cellWidth, cellHeight, rows;
  } cases[] = {
      {{90, 90}, 20, 10, 20, 10},   // square: 20 x 10 cells of 10 x 20 px, 200 x 200 px
      {{400, 300}, 80, 9, 18, 30},  // 4:3 in 9 x 18 cells
      {{400, 300}, 80, 9, 17, 32},  // a shorter cell takes more rows (31.8)
      {{300, 600}, 50, 8, 16, 50},  // portrait
      {{10000, 10}, 10, 9, 18, 1},  // never below one row
      {{0, 10}, 10, 9, 18, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsForColumns(c.picture, c.columns, c.cellWidth, c.cellHeight), c.rows)
        << c.picture.width << "x" << c.picture.height << " cell " << c.cellHeight;
  }
  EXPECT_EQ(ColumnsForRows({400, 300}, 30, 9, 18), 80);
  EXPECT_EQ(ColumnsForRows({300, 600}, 50, 8, 16), 50);
}

TEST(ReadingArt, APictureIsReducedToItsCellsParts) {
  const ReadingGlyphs glyphs = Measured();
  // Black above white: reduced to 4 x 2 cells, the top row black, the bottom white.
  MemorySurface picture(40, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) picture.Row(y)[x] = Grey(y < 20 ? 0 : 255);
  }
  MemorySurface parts;
  const std::string art = ReadingPictureArt(picture, 4, 2, glyphs, {}, parts, nullptr);
  EXPECT_EQ(parts.Width(), 4 * kShapeColumns);
  EXPECT_EQ(parts.Height(), 2 * kShapeRows);
  EXPECT_EQ(art, std::string(4, static_cast<char>(0xDB)) + "\r\n" + std::string(4, ' '));
  EXPECT_EQ(ReadingPictureArt(picture, 0, 2, glyphs, {}, parts, nullptr), "");
  EXPECT_EQ(parts.Width(), 0);
}

}  // namespace
}  // namespace glyph
