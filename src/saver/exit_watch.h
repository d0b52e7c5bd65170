#pragma once

namespace glyph {

// The exit rules of a saver window for mouse moves: the first move only
// records the position; a later one ends the saver when it differs from the
// recorded one in both coordinates. The recorded position is never updated,
// so a pointer moved straight along one axis keeps the saver running. Keys
// and mouse buttons always end the saver and need no watch.
class ExitWatch {
 public:
  // mouseMovesEnd is false when the saver was started without arguments:
  // every move is then ignored.
  explicit ExitWatch(bool mouseMovesEnd) : mouseMovesEnd_(mouseMovesEnd) {}

  // A move to (x, y) in the window's pixels; true when it ends the saver.
  bool MouseMoveEnds(float x, float y);

 private:
  bool mouseMovesEnd_;
  bool startSet_ = false;
  float startX_ = 0.0f;
  float startY_ = 0.0f;
};

}  // namespace glyph
