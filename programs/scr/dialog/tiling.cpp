/*
 * Computes a grid of tile corners that overshoots the target, then copies the whole texture to
 * each corner in that order.
 */
#include "scr/dialog/tiling.h"

#include "base/raster.h"

namespace glyph::dialog {

std::vector<TilePosition> TilePositions(int targetWidth, int targetHeight, int tileWidth,
                                        int tileHeight) {
  std::vector<TilePosition> tiles;
  if (tileWidth <= 0 || tileHeight <= 0) return tiles;
  int x = 0;
  int y = 0;
  for (;;) {
    tiles.push_back({x, y});
    // Tested after the push, so the overshooting tile is included: height 50 with tiles of 20
    // gives tops 0, 20, 40 and 60. The width is tested only at the foot of a column.
    if (y > targetHeight) {
      if (x > targetWidth) break;
      x += tileWidth;
      y = 0;
    } else {
      y += tileHeight;
    }
  }
  return tiles;
}

void TileBackground(const Surface& texture, Surface& target, int outerWidth, int outerHeight) {
  const int w = texture.Width();
  const int h = texture.Height();
  for (const TilePosition& tile : TilePositions(outerWidth, outerHeight, w, h)) {
    BlockCopy(texture, 0, 0, w, h, target, tile.x, tile.y);
  }
}

}  // namespace glyph::dialog
