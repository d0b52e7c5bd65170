#pragma once
#include <cmath>

namespace glyph::dialog {

// Rounds to the nearest integer, a half to the even neighbour (2.5 gives 2,
// 3.5 gives 4), whatever the floating-point rounding mode is.
inline long RoundHalfEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  const long base = static_cast<long>(lower);
  if (fraction < 0.5) return base;
  if (fraction > 0.5) return base + 1;
  return (base % 2 == 0) ? base : base + 1;
}

}  // namespace glyph::dialog
