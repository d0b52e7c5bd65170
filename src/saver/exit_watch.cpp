/*
 * Remembers the first mouse position and compares later moves with it until one ends the saver.
 */
#include "saver/exit_watch.h"

namespace glyph {

bool ExitWatch::MouseMoveEnds(float x, float y) {
  if (!mouseMovesEnd_) return false;
  if (!startSet_) {
    startX_ = x;
    startY_ = y;
    startSet_ = true;
    return false;
  }
  // Compared exactly: from (100, 100), a move to (180, 100) keeps running and (101, 99) ends.
  if (x == startX_ || y == startY_) return false;
  startSet_ = false;
  return true;
}

}  // namespace glyph
