/*
 * Converts between a bar's values and its positions, which count up from the start end even when
 * the values fall. ValueAfter() turns a value into a position, moves it, and lets ValueAt() clamp
 * it and turn it back.
 */
#include "scr/dialog/fade_bars.h"

#include <algorithm>
#include <cstdlib>

namespace glyph::dialog {

namespace {
int Direction(const BarRange& bar) { return bar.endValue >= bar.startValue ? 1 : -1; }
}  // namespace

int BarRange::PositionCount() const { return std::abs(endValue - startValue) + 1; }

bool BarRange::Accepts(int value) const {
  return value >= std::min(startValue, endValue) && value <= std::max(startValue, endValue);
}

int BarRange::PositionOf(int value) const { return (value - startValue) * Direction(*this); }

int BarRange::ValueAt(int position) const {
  const int clamped = std::clamp(position, 0, PositionCount() - 1);
  return startValue + clamped * Direction(*this);
}

// On the speed bar, a page toward the end from 50 goes from position 950 to 1050, is clamped to
// 999 and gives 1.
int ValueAfter(const BarRange& bar, int value, BarAction action) {
  int position = bar.PositionOf(value);
  switch (action) {
    case BarAction::kLineTowardStart: position -= bar.smallStep; break;
    case BarAction::kLineTowardEnd: position += bar.smallStep; break;
    case BarAction::kPageTowardStart: position -= bar.largeStep; break;
    case BarAction::kPageTowardEnd: position += bar.largeStep; break;
    case BarAction::kToStart: position = 0; break;
    case BarAction::kToEnd: position = bar.PositionCount() - 1; break;
  }
  return bar.ValueAt(position);
}

}  // namespace glyph::dialog
