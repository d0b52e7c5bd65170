// The drawn decoration: the shaded background and the texture tiles.
#include <gtest/gtest.h>

#include "scr/dialog/gradient.h"
#include "scr/dialog/tiling.h"
#include "base/memory_surface.h"

namespace glyph::dialog {
namespace {

// One expected row of the 405-high panel. The five samples fit 220 * sin(pi * y / 405), rounded,
// for red and green, with blue 30 higher: y = 101 gives 155.26, so 155, 155, 185.
struct GradientRow {
  int y;
  int r, g, b;
};

TEST(Gradient, RowColoursOfTheDesignedPanel) {
  const GradientRow rows[] = {
      {0, 0, 0, 30}, {101, 155, 155, 185}, {202, 220, 220, 250}, {404, 2, 2, 32}, {405, 0, 0, 30},
  };
  for (const GradientRow& row : rows) {
    EXPECT_EQ(GradientRowColour(row.y, 405.0f), MakeColour(row.r, row.g, row.b)) << "y = " << row.y;
  }
}

TEST(Gradient, DrawsOneRowBeyondTheRoundedHeight) {
  // The count is the height plus one, so a zero height still has its row 0.
  EXPECT_EQ(GradientRowCount(405.0f), 406);
  EXPECT_EQ(GradientRowCount(0.0f), 1);
}

TEST(Gradient, PaintCoversEveryPixelOfEachRow) {
  MemorySurface panel(465, 405);
  // Blue exceeds red by 30 in each sampled gradient row, so a pixel still holding 1, 2, 3 cannot
  // pass as painted.
  panel.Clear(MakeColour(1, 2, 3));  // the texture under it
  PaintGradient(panel);
  for (int y : {0, 101, 202, 404}) {
    const Colour expected = GradientRowColour(y, 405.0f);
    for (int x : {0, 232, 464}) {
      EXPECT_EQ(static_cast<Colour>(panel.ColourAt(x, y)), expected) << x << ", " << y;
    }
  }
}

struct TileCase {
  int width, height;
  int columns, tilesPerColumn;
};

TEST(Tiles, ColumnsOfTheTwoPanels) {
  const TileCase cases[] = {{421, 317, 2, 17}, {465, 405, 2, 21}};
  for (const TileCase& c : cases) {
    // Tiles come column by column, hence the index below. For height 317 the starts run 0, 21 and
    // so on to 315 and then 336, the first beyond the target: 17 tiles.
    const std::vector<TilePosition> tiles = TilePositions(c.width, c.height, 563, 21);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(c.columns * c.tilesPerColumn)) << c.width;
    for (int column = 0; column < c.columns; ++column) {
      for (int i = 0; i < c.tilesPerColumn; ++i) {
        const TilePosition expected{column * 563, i * 21};
        EXPECT_EQ(tiles[column * c.tilesPerColumn + i], expected);
      }
    }
  }
}

TEST(Tiles, EveryColumnEndsBelowTheTargetAndTheLastBeyondIt) {
  const std::vector<TilePosition> tiles = TilePositions(50, 30, 20, 10);
  // Columns at 0, 20, 40, 60; each ends with the tile at y = 40 (> 30).
  ASSERT_EQ(tiles.size(), 4u * 5u);
  EXPECT_EQ(tiles.back(), (TilePosition{60, 40}));
}

TEST(Tiles, AnEmptyTextureLaysNoTile) {
  // A zero step could never pass the target's edge.
  EXPECT_TRUE(TilePositions(421, 317, 0, 21).empty());
  EXPECT_TRUE(TilePositions(421, 317, 563, 0).empty());
}

TEST(Tiles, TheTextureRepeatsFromTheTopLeftCorner) {
  MemorySurface texture(3, 2);
  for (int y = 0; y < 2; ++y) {
    // The texture holds 1, 2, 3 over 11, 12, 13. As 7 by 5 is no multiple of 3 by 2, the last
    // tiles are cut off: pixel 6, 4 is 1 again.
    for (int x = 0; x < 3; ++x) texture.Row(y)[x] = static_cast<Pixel>(10 * y + x + 1);
  }
  MemorySurface target(7, 5);
  TileBackground(texture, target, 7, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(target.Row(y)[x], static_cast<Pixel>(10 * (y % 2) + x % 3 + 1)) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace glyph::dialog
