#pragma once

namespace glyph::linux_host {

// The pixels of a row (or column) of `count` whose centres lie within
// [from, to], in coordinates where pixel i covers [i, i + 1). Empty when
// first > last: nothing lies within, the range is outside the row, or either
// end is not a number. Any double is taken, however far off the row.
struct PixelSpan {
  int first = 0;
  int last = -1;
};
PixelSpan CentresWithin(double from, double to, int count);

}  // namespace glyph::linux_host
