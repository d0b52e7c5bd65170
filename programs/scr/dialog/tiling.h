#pragma once
#include <vector>

#include "base/surface.h"

namespace glyph::dialog {

struct TilePosition {
  int x = 0;
  int y = 0;
  bool operator==(const TilePosition&) const = default;
};

// Where the texture tiles go on a target of the given outer size: column by
// column from the top-left corner, each column from the top down, ending with
// the first tile whose top lies below the target's height; the last column is
// the first whose left lies beyond the target's width. A texture without
// width or height gives no tile (the walk would never end).
std::vector<TilePosition> TilePositions(int targetWidth, int targetHeight, int tileWidth,
                                        int tileHeight);

// Covers the target with unscaled copies of the whole texture at those
// positions. The outer size may exceed the target's drawable size (a border);
// what falls outside the target is clipped.
void TileBackground(const Surface& texture, Surface& target, int outerWidth, int outerHeight);

}  // namespace glyph::dialog
