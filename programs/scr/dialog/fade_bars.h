#pragma once

namespace glyph::dialog {

// A scroll bar whose value runs from startValue at its top or left end to
// endValue at the other end (either may be the larger). The host's bar keeps
// positions 0 .. PositionCount() - 1 from the start end.
struct BarRange {
  int startValue;
  int endValue;
  int smallStep;   // an arrow click
  int largeStep;   // a click in the track
  int designValue;

  int PositionCount() const;
  bool Accepts(int value) const;
  int PositionOf(int value) const;  // of an accepted value
  int ValueAt(int position) const;  // clamped to the bar
};

// The fade count: 9 at the top, 1 at the bottom, one per click.
inline constexpr BarRange kFadeCountBar{9, 1, 1, 1, 9};
// The fade speed in milliseconds: 1000 at the left ("slow"), 1 at the right.
inline constexpr BarRange kFadeSpeedBar{1000, 1, 1, 100, 1};

// What the user did to a bar, in the host's terms.
enum class BarAction {
  kLineTowardStart,
  kLineTowardEnd,
  kPageTowardStart,
  kPageTowardEnd,
  kToStart,
  kToEnd,
};

// The value after the action, kept within the bar.
int ValueAfter(const BarRange& bar, int value, BarAction action);

}  // namespace glyph::dialog
