#include "host/raster.h"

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
  auto q = static_cast<std::uint64_t>(static_cast<double>(biased) * inverse);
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

// The three bytes of a pixel spread into 21-bit lanes of one word, so that
// one multiply-add weighs all three: blue at bit 0, green at 21, red at 42.
constexpr int kLaneBits = 21;
constexpr std::uint64_t kLaneMask = (std::uint64_t{1} << kLaneBits) - 1;
inline std::uint64_t Spread(Pixel p) {
  return (p & 0xFF) | static_cast<std::uint64_t>(p & 0xFF00) << (kLaneBits - 8) |
         static_cast<std::uint64_t>(p & 0xFF0000) << (2 * kLaneBits - 16);
}

// One destination row with the column sums in packed lanes: usable while
// 255 x the rows' total weight fits a lane.
void AverageRowPacked(const Surface& src, const AxisSpan& rowSpan, const AxisMap& rows,
                      const AxisMap& columns, int columnBegin, std::vector<std::uint64_t>& sums,
                      Pixel* out) {
  std::fill(sums.begin(), sums.end(), 0);
  std::uint64_t* sum = sums.data();
  const std::size_t n = sums.size();
  for (int r = 0; r < rowSpan.count; ++r) {
    const std::uint64_t weight = rows.weights[rowSpan.weights + r];
    const Pixel* line = src.Row(rowSpan.first + r) + columnBegin;
    for (std::size_t x = 0; x < n; ++x) sum[x] += Spread(line[x]) * weight;
  }
  FinishRow(rowSpan, columns, columnBegin,
            [sum](std::size_t x, int c) -> std::uint64_t {
              return sum[x] >> (kLaneBits * c) & kLaneMask;
            },
            out);
}

// The same with a 64-bit sum per channel, for any weight.
void AverageRowWide(const Surface& src, const AxisSpan& rowSpan, const AxisMap& rows,
                    const AxisMap& columns, int columnBegin, std::vector<std::uint64_t>& planes,
                    Pixel* out) {
  std::fill(planes.begin(), planes.end(), 0);
  std::uint64_t* sum = planes.data();
  const std::size_t n = planes.size() / 3;
  for (int r = 0; r < rowSpan.count; ++r) {
    const std::uint64_t weight = rows.weights[rowSpan.weights + r];
    const Pixel* line = src.Row(rowSpan.first + r) + columnBegin;
    for (std::size_t x = 0; x < n; ++x) {
      sum[3 * x] += (line[x] & 0xFF) * weight;
      sum[3 * x + 1] += (line[x] >> 8 & 0xFF) * weight;
      sum[3 * x + 2] += (line[x] >> 16 & 0xFF) * weight;
    }
  }
  FinishRow(rowSpan, columns, columnBegin,
            [sum](std::size_t x, int c) { return sum[3 * x + c]; }, out);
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
  // row), then across; packed lanes hold them unless the rows' weight is
  // extreme (a reduction of more than 8224 rows in units of the exact
  // ratio).
  std::uint64_t largestRowTotal = 0;
  for (const AxisSpan& span : rows.spans) {
    largestRowTotal = std::max<std::uint64_t>(largestRowTotal, span.total);
  }
  if (255 * largestRowTotal <= kLaneMask) {
    std::vector<std::uint64_t> sums(n);
    for (const AxisSpan& rowSpan : rows.spans) {
      AverageRowPacked(src, rowSpan, rows, columns, columnBegin, sums, dst.Row(rowSpan.destination));
    }
  } else {
    std::vector<std::uint64_t> planes(3 * n);
    for (const AxisSpan& rowSpan : rows.spans) {
      AverageRowWide(src, rowSpan, rows, columns, columnBegin, planes, dst.Row(rowSpan.destination));
    }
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
