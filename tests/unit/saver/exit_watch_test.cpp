/*
 * Feeds ExitWatch runs of mouse moves and compares its answer to each. The first move is only
 * recorded; a later one ends when both its x and its y differ from the recorded place, and a move
 * that does not end leaves that place as it was.
 */
#include "saver/exit_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace glyph {
namespace {

struct Move {
  float x, y;
  bool ends;
};

struct WatchCase {
  const char* label;
  bool mouseMovesEnd;
  std::vector<Move> moves;
};

TEST(ExitWatch, EndsOnlyOnAMoveDifferingInBothCoordinatesFromTheFirst) {
  const WatchCase cases[] = {
      {"the first move only records, however far", true, {{900, 700, false}}},
      {"same place again", true, {{10, 10, false}, {10, 10, false}}},
      {"straight down shares x", true, {{10, 10, false}, {10, 500, false}}},
      {"straight across shares y", true, {{10, 10, false}, {400, 10, false}}},
      {"diagonal ends", true, {{10, 10, false}, {11, 11, true}}},
      {"the recorded place never moves",
       true,
       {{10, 10, false}, {10, 20, false}, {30, 20, true}}},
      {"fractions count", true, {{10, 10, false}, {10.5f, 10.5f, true}}},
      {"started without arguments: never", false,
       {{10, 10, false}, {500, 500, false}, {1, 2, false}}},
  };
  for (const WatchCase& c : cases) {
    // Each case needs a watch of its own, since the recorded place lasts from call to call.
    ExitWatch watch(c.mouseMovesEnd);
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
      EXPECT_EQ(watch.MouseMoveEnds(c.moves[i].x, c.moves[i].y), c.moves[i].ends)
          << c.label << ", move " << i;
    }
  }
}

TEST(ExitWatch, StartsOverAfterEnding) {
  ExitWatch watch(true);
  watch.MouseMoveEnds(1, 1);
  ASSERT_TRUE(watch.MouseMoveEnds(2, 2));
  // (5, 5) differs in both coordinates from (1, 1) and from (2, 2), so false here means the ending
  // move cleared the record and did not replace it.
  EXPECT_FALSE(watch.MouseMoveEnds(5, 5));  // records again
  EXPECT_TRUE(watch.MouseMoveEnds(6, 6));
}

}  // namespace
}  // namespace glyph
