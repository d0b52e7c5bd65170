#include "platform/linux/pixel_span.h"

#include <algorithm>
#include <cmath>

namespace glyph::linux_host {

PixelSpan CentresWithin(double from, double to, int count) {
  // Clamped while still doubles: a value past int's range has no int to be.
  const double first = std::ceil(from - 0.5), last = std::floor(to - 0.5);
  if (!(first <= last) || count <= 0 || last < 0 || first > count - 1) return {};
  return {static_cast<int>(std::max(first, 0.0)),
          static_cast<int>(std::min(last, static_cast<double>(count - 1)))};
}

}  // namespace glyph::linux_host
