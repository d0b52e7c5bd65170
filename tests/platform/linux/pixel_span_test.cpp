#include "platform/linux/pixel_span.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace glyph::linux_host {
namespace {

struct SpanCase {
  const char* name;
  double from, to;
  int first, last;  // last < first: empty
};

// A metafile's coordinates are scaled by the page, which a placeable
// header can make tiny: ends far past int's range must still clip.
TEST(CentresWithinTest, GivesThePixelsWhoseCentresLieWithinClippedToTheRow) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const SpanCase cases[] = {
      {"inside", 2.5, 5.5, 2, 5},
      {"ends between centres", 2.6, 5.4, 3, 4},
      {"between two centres", 3.6, 4.4, 0, -1},
      {"clipped both sides", -10, 30, 0, 9},
      {"far past int on both sides", -1e12, 1e12, 0, 9},
      {"far past int after the row", 4.5, 3e10, 4, 9},
      {"far before int before the row", -3e10, 1.5, 0, 1},
      {"infinite", -kInf, kInf, 0, 9},
      {"wholly after", 1e12, 2e12, 0, -1},
      {"wholly before", -2e12, -1e12, 0, -1},
      {"not a number", nan, 5, 0, -1},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelSpan span = CentresWithin(c.from, c.to, 10);
    if (c.last < c.first) {
      EXPECT_GT(span.first, span.last);
    } else {
      EXPECT_EQ(span.first, c.first);
      EXPECT_EQ(span.last, c.last);
    }
  }
}

}  // namespace
}  // namespace glyph::linux_host
