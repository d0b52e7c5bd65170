#include "base/raster.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace glyph {
namespace {

// How the destination pixels of one axis cover the source pixels. Lengths
// are counted in units of 1 / gcd: a source pixel is dn / g units long and
// a destination pixel sn / g, so every overlap is a whole number of units
// and the average is exact until the final rounding.
struct AxisSpan {
  int destination;  // index in the destination surface
  int first;        // first source index in the source surface
  int count;        // source pixels covered
  int weights;      // offset of their weights in AxisMap::weights
  std::uint32_t total;
};

struct AxisMap {
  std::vector<AxisSpan> spans;
  std::vector<std::uint32_t> weights;
};

// Maps destination pixels [d0, d0 + dn) onto source pixels [s0, s0 + sn),
// keeping only destination pixels inside [0, dstSize) and source pixels
// inside [0, srcSize).
AxisMap MapAxis(int s0, int sn, int srcSize, int d0, int dn, int dstSize) {
  AxisMap map;
  const std::int64_t g = std::gcd(sn, dn);
  const std::int64_t sourceLength = dn / g;       // one source pixel, in units
  const std::int64_t destinationLength = sn / g;  // one destination pixel, in units
  const int jBegin = std::max(0, -d0);
  const int jEnd = std::min(dn, dstSize - d0);
  for (int j = jBegin; j < jEnd; ++j) {
    const std::int64_t begin = j * destinationLength;
    const std::int64_t end = begin + destinationLength;
    AxisSpan span{d0 + j, 0, 0, static_cast<int>(map.weights.size()), 0};
    for (std::int64_t i = begin / sourceLength; i * sourceLength < end; ++i) {
      const std::int64_t source = s0 + i;
      if (source < 0 || source >= srcSize) continue;
      const std::int64_t overlap =
          std::min((i + 1) * sourceLength, end) - std::max(i * sourceLength, begin);
      if (span.count == 0) span.first = static_cast<int>(source);
      ++span.count;
      map.weights.push_back(static_cast<std::uint32_t>(overlap));
      span.total += static_cast<std::uint32_t>(overlap);
    }
    if (span.count > 0) map.spans.push_back(span);
  }
  return map;
}

// acc / total, rounded half up, exactly: the floating estimate is off by at
// most one and is corrected with integer checks.
std::uint32_t RoundedQuotient(std::uint64_t acc, std::uint64_t total, double inverse) {
  const std::uint64_t biased = acc + total / 2;
  // Through signed 64 bits: the sums stay far below 2^63, and unsigned
  // conversions cost several instructions each on x86-64.
  const double estimate = static_cast<double>(static_cast<std::int64_t>(biased)) * inverse;
  auto q = static_cast<std::uint64_t>(static_cast<std::int64_t>(estimate));
  if (q * total > biased) --q;
  else if ((q + 1) * total <= biased) ++q;
  return static_cast<std::uint32_t>(q);
}

bool IsEmpty(const Rect& r) { return r.Width() <= 0 || r.Height() <= 0; }

// Writes one destination row from the weighted sums down each source column
// (blue, green and red read through `channel`): across the columns of each
// destination pixel, then divided by the area it covers.
template <typename Channel>
void FinishRow(const AxisSpan& rowSpan, const AxisMap& columns, int columnBegin, Channel channel,
               Pixel* out) {
  for (const AxisSpan& colSpan : columns.spans) {
    const std::size_t first = static_cast<std::size_t>(colSpan.first - columnBegin);
    const std::uint32_t* w = columns.weights.data() + colSpan.weights;
    std::uint64_t b = 0, g = 0, r = 0;
    for (int c = 0; c < colSpan.count; ++c) {
      b += channel(first + c, 0) * w[c];
      g += channel(first + c, 1) * w[c];
      r += channel(first + c, 2) * w[c];
    }
    const std::uint64_t total = static_cast<std::uint64_t>(colSpan.total) * rowSpan.total;
    const double inverse = 1.0 / static_cast<double>(total);
    out[colSpan.destination] = RoundedQuotient(b, total, inverse) |
                               RoundedQuotient(g, total, inverse) << 8 |
                               RoundedQuotient(r, total, inverse) << 16;
  }
}

// One destination row. Most source rows lie wholly inside it and weigh the
// same (a whole source pixel): they are summed unweighted in 32-bit planes,
// a plain loop the compiler vectorises, and weighed once at the end. The
// partly covered rows at its edges (at most two, and every row of an
// enlargement) are weighed one by one in 64 bits.
struct RowSums {
  explicit RowSums(std::size_t columns) : full(3 * columns), partial(3 * columns), n(columns) {}
  std::vector<std::uint32_t> full;     // blue, green, red planes, unweighted
  std::vector<std::uint64_t> partial;  // blue, green, red planes, weighted
  std::size_t n;
};

void AverageRow(const Surface& src, const AxisSpan& rowSpan, const AxisMap& rows,
                const AxisMap& columns, int columnBegin, std::uint32_t fullWeight, RowSums& sums,
                Pixel* out) {
  const std::size_t n = sums.n;
  std::fill(sums.full.begin(), sums.full.end(), 0);
  std::fill(sums.partial.begin(), sums.partial.end(), 0);
  std::uint32_t* blue = sums.full.data();
  std::uint32_t* green = blue + n;
  std::uint32_t* red = green + n;
  std::uint64_t* partial = sums.partial.data();
  // 32 bits hold the unweighted sums of up to 2^24 rows.
  const int wholeLimit = 1 << 24;
  int wholeRows = 0;
  for (int r = 0; r < rowSpan.count; ++r) {
    const std::uint32_t weight = rows.weights[rowSpan.weights + r];
    const Pixel* line = src.Row(rowSpan.first + r) + columnBegin;
    if (weight == fullWeight && wholeRows < wholeLimit) {
      ++wholeRows;
      for (std::size_t x = 0; x < n; ++x) {
        blue[x] += line[x] & 0xFF;
        green[x] += line[x] >> 8 & 0xFF;
        red[x] += line[x] >> 16 & 0xFF;
      }
    } else {
      for (std::size_t x = 0; x < n; ++x) {
        partial[x] += static_cast<std::uint64_t>(line[x] & 0xFF) * weight;
        partial[n + x] += static_cast<std::uint64_t>(line[x] >> 8 & 0xFF) * weight;
        partial[2 * n + x] += static_cast<std::uint64_t>(line[x] >> 16 & 0xFF) * weight;
      }
    }
  }
  const std::uint32_t* whole = sums.full.data();
  FinishRow(rowSpan, columns, columnBegin,
            [whole, partial, n, fullWeight](std::size_t x, int c) {
              return static_cast<std::uint64_t>(whole[c * n + x]) * fullWeight +
                     partial[c * n + x];
            },
            out);
}

}  // namespace

void StretchCopyAveraged(const Surface& src, Rect from, Surface& dst, Rect to) {
  if (IsEmpty(from) || IsEmpty(to) || src.Width() <= 0 || dst.Width() <= 0) return;
  const AxisMap columns =
      MapAxis(from.left, from.Width(), src.Width(), to.left, to.Width(), dst.Width());
  const AxisMap rows =
      MapAxis(from.top, from.Height(), src.Height(), to.top, to.Height(), dst.Height());
  if (columns.spans.empty() || rows.spans.empty()) return;

  // The source columns any destination pixel reads.
  const int columnBegin = columns.spans.front().first;
  const int columnEnd = columns.spans.back().first + columns.spans.back().count;
  const std::size_t n = static_cast<std::size_t>(columnEnd - columnBegin);
  // Sums go down the source columns first (one contiguous pass per source
  // row), then across.
  const std::uint32_t fullWeight = static_cast<std::uint32_t>(
      to.Height() / std::gcd(from.Height(), to.Height()));
  RowSums sums(n);
  for (const AxisSpan& rowSpan : rows.spans) {
    AverageRow(src, rowSpan, rows, columns, columnBegin, fullWeight, sums,
               dst.Row(rowSpan.destination));
  }
}

void StretchCopyColorOnColor(const Surface& src, Rect from, Surface& dst, Rect to) {
  if (IsEmpty(from) || IsEmpty(to)) return;
  const std::int64_t sw = from.Width(), sh = from.Height();
  const std::int64_t dw = to.Width(), dh = to.Height();
  // Each destination pixel takes the source pixel under its centre.
  std::vector<int> sourceColumn;
  std::vector<int> destinationColumn;
  for (std::int64_t j = std::max<std::int64_t>(0, -to.left);
       j < std::min<std::int64_t>(dw, dst.Width() - to.left); ++j) {
    const std::int64_t x = from.left + (2 * j + 1) * sw / (2 * dw);
    if (x < 0 || x >= src.Width()) continue;
    sourceColumn.push_back(static_cast<int>(x));
    destinationColumn.push_back(static_cast<int>(to.left + j));
  }
  for (std::int64_t j = std::max<std::int64_t>(0, -to.top);
       j < std::min<std::int64_t>(dh, dst.Height() - to.top); ++j) {
    const std::int64_t y = from.top + (2 * j + 1) * sh / (2 * dh);
    if (y < 0 || y >= src.Height()) continue;
    const Pixel* line = src.Row(static_cast<int>(y));
    Pixel* out = dst.Row(static_cast<int>(to.top + j));
    for (std::size_t k = 0; k < sourceColumn.size(); ++k) {
      out[destinationColumn[k]] = line[sourceColumn[k]];
    }
  }
}

void BlockCopy(const Surface& src, int sx, int sy, int w, int h, Surface& dst, int dx, int dy) {
  // Trim the block where it leaves either surface on the left or top...
  const int left = std::max({0, -sx, -dx});
  const int top = std::max({0, -sy, -dy});
  sx += left, dx += left, w -= left;
  sy += top, dy += top, h -= top;
  // ...and on the right or bottom.
  w = std::min({w, src.Width() - sx, dst.Width() - dx});
  h = std::min({h, src.Height() - sy, dst.Height() - dy});
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) std::copy_n(src.Row(sy + y) + sx, w, dst.Row(dy + y) + dx);
}

}  // namespace glyph
