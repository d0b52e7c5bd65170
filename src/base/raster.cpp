#include "base/raster.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <thread>
#include <vector>

#include "base/parallel_for.h"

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

// acc / total rounded half up, for every acc up to 255 * total, as one
// multiplication and a shift: with k = 8 + 2 * ceil(log2 total) and
// m = ceil(2^k / total), (acc + total / 2) * m >> k is exact, since the
// numerator n stays below 256 * total and m * total - 2^k below total, so
// the error n * (m * total - 2^k) / 2^k stays below 1 / total. Totals up to
// kMaxExactTotal keep k at most 54 and every product below 2^63.
constexpr std::uint32_t kMaxExactTotal = std::uint32_t{1} << 23;

struct ExactDivision {
  explicit ExactDivision(std::uint32_t total)
      : half(total / 2),
        shift(8 + 2 * std::bit_width(total - 1)),
        multiplier(((std::uint64_t{1} << shift) + total - 1) / total) {}
  std::uint32_t operator()(std::uint32_t acc) const {
    return static_cast<std::uint32_t>((std::uint64_t{acc + half} * multiplier) >> shift);
  }
  std::uint32_t half;
  int shift;
  std::uint64_t multiplier;
};

// The same average as AverageRow when no pixel's area exceeds
// kMaxExactTotal units: then every sum, 255 times an area at most, fits in
// 32 bits, and the division is ExactDivision's. The sums down the source
// columns keep four lanes a column, one for each byte of a pixel as it
// lies in memory (the top byte's lane is summed and never read), so that a
// row of pixels is summed as a row of bytes, with no masks or shifts.
class SmallAreaAverager {
 public:
  SmallAreaAverager(const AxisMap& columns, int columnBegin, std::size_t n)
      : columns_(columns),
        columnBegin_(columnBegin),
        n_(n),
        maxTaps_(MaxCount(columns)),
        whole_(4 * n),
        partial_(4 * (n + static_cast<std::size_t>(maxTaps_))) {
    // Every span's weights, padded with zeros to maxTaps_.
    weights_.resize(columns.spans.size() * static_cast<std::size_t>(maxTaps_));
    for (std::size_t d = 0; d < columns.spans.size(); ++d) {
      const AxisSpan& span = columns.spans[d];
      std::copy_n(columns.weights.begin() + span.weights, span.count,
                  weights_.begin() + static_cast<std::ptrdiff_t>(d) * maxTaps_);
    }
  }

  // Whether every destination pixel's area is small enough.
  static bool Serves(const AxisMap& columns, const AxisMap& rows) {
    std::uint64_t columnTotal = 0, rowTotal = 0;
    for (const AxisSpan& span : columns.spans) {
      columnTotal = std::max<std::uint64_t>(columnTotal, span.total);
    }
    for (const AxisSpan& span : rows.spans) {
      rowTotal = std::max<std::uint64_t>(rowTotal, span.total);
    }
    return columnTotal * rowTotal <= kMaxExactTotal;
  }

  void Row(const Surface& src, const AxisSpan& rowSpan, const AxisMap& rows,
           std::uint32_t fullWeight, Pixel* out) {
    const std::size_t lanes = 4 * n_;
    std::uint32_t* whole = whole_.data();
    std::uint32_t* partial = partial_.data();
    std::fill_n(whole, lanes, 0);
    std::fill_n(partial, lanes, 0);
    bool anyWhole = false;
    for (int r = 0; r < rowSpan.count; ++r) {
      const std::uint32_t weight = rows.weights[rowSpan.weights + r];
      const auto* bytes =
          reinterpret_cast<const unsigned char*>(src.Row(rowSpan.first + r) + columnBegin_);
      if (weight == fullWeight) {
        anyWhole = true;
        for (std::size_t i = 0; i < lanes; ++i) whole[i] += bytes[i];
      } else {
        for (std::size_t i = 0; i < lanes; ++i) partial[i] += bytes[i] * weight;
      }
    }
    if (anyWhole) {
      for (std::size_t i = 0; i < lanes; ++i) partial[i] += whole[i] * fullWeight;
    }
    Divisions(rowSpan.total);
    switch (maxTaps_) {
      case 1: Across<1>(out); break;
      case 2: Across<2>(out); break;
      case 3: Across<3>(out); break;
      case 4: Across<4>(out); break;
      default: AcrossAny(out); break;
    }
  }

 private:
  static int MaxCount(const AxisMap& columns) {
    int most = 0;
    for (const AxisSpan& span : columns.spans) most = std::max(most, span.count);
    return most;
  }

  static constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  static constexpr int kBlue = kLittleEndian ? 0 : 3;
  static constexpr int kGreen = kLittleEndian ? 1 : 2;
  static constexpr int kRed = kLittleEndian ? 2 : 1;

  // Across the source columns of each destination pixel, then divided by
  // its area. Each pixel reads kTaps columns (no span has more), the ones
  // past its span at weight 0, in a loop the compiler unrolls.
  template <int kTaps>
  void Across(Pixel* out) const {
    const std::uint32_t* partial = partial_.data();
    const std::uint32_t* w = weights_.data();
    for (std::size_t d = 0; d < columns_.spans.size(); ++d, w += kTaps) {
      const AxisSpan& colSpan = columns_.spans[d];
      // The taps past the span may read past the last column, into the
      // padding of zeros after it.
      const std::uint32_t* sums =
          partial + 4 * static_cast<std::size_t>(colSpan.first - columnBegin_);
      std::uint32_t b = 0, g = 0, r = 0;
      for (int c = 0; c < kTaps; ++c) {
        b += sums[4 * c + kBlue] * w[c];
        g += sums[4 * c + kGreen] * w[c];
        r += sums[4 * c + kRed] * w[c];
      }
      const ExactDivision& divide = divisions_[d];
      out[colSpan.destination] = divide(b) | divide(g) << 8 | divide(r) << 16;
    }
  }

  // The same for spans of any length.
  void AcrossAny(Pixel* out) const {
    const std::uint32_t* partial = partial_.data();
    for (std::size_t d = 0; d < columns_.spans.size(); ++d) {
      const AxisSpan& colSpan = columns_.spans[d];
      const std::uint32_t* w = weights_.data() + d * static_cast<std::size_t>(maxTaps_);
      const std::uint32_t* sums =
          partial + 4 * static_cast<std::size_t>(colSpan.first - columnBegin_);
      std::uint32_t b = 0, g = 0, r = 0;
      for (int c = 0; c < colSpan.count; ++c) {
        b += sums[4 * c + kBlue] * w[c];
        g += sums[4 * c + kGreen] * w[c];
        r += sums[4 * c + kRed] * w[c];
      }
      const ExactDivision& divide = divisions_[d];
      out[colSpan.destination] = divide(b) | divide(g) << 8 | divide(r) << 16;
    }
  }

  // One division for each destination column, for a row of this area;
  // kept while the rows' area stays the same (all but clipped edge rows).
  void Divisions(std::uint32_t rowTotal) {
    if (rowTotal == divisionsRowTotal_) return;
    divisionsRowTotal_ = rowTotal;
    divisions_.clear();
    std::uint32_t last = 0;  // no area is 0
    for (const AxisSpan& colSpan : columns_.spans) {
      const std::uint32_t total = colSpan.total * rowTotal;
      divisions_.push_back(total == last ? divisions_.back() : ExactDivision(total));
      last = total;
    }
  }

  const AxisMap& columns_;
  int columnBegin_;
  std::size_t n_;
  int maxTaps_;
  std::vector<std::uint32_t> whole_;    // four lanes a source column, unweighted
  std::vector<std::uint32_t> partial_;  // the same weighted, then padding
  std::vector<std::uint32_t> weights_;  // maxTaps_ a destination column
  std::vector<ExactDivision> divisions_;
  std::uint32_t divisionsRowTotal_ = 0;
};

// How many bands of destination rows an average is made in: one for a
// source area that one thread averages in a few milliseconds, else up to
// kMostAveragingThreads (a slide's picture of some megapixels going down
// to the art), never more than there are rows.
constexpr std::int64_t kParallelAveragingPixels = std::int64_t{1} << 20;
constexpr unsigned kMostAveragingThreads = 8;

std::size_t AveragingBands(const Rect& from, std::size_t rows) {
  if (std::int64_t{from.Width()} * from.Height() < kParallelAveragingPixels) return 1;
  // Counted once: each count asks the system.
  static const unsigned threads =
      std::clamp(std::thread::hardware_concurrency(), 1u, kMostAveragingThreads);
  return std::max<std::size_t>(1, std::min<std::size_t>(threads, rows / 16));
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
  // Each destination row is made from its own source rows alone, so bands
  // of rows can be made on threads of their own, each with its sums, and
  // give the very pixels one thread would.
  const std::size_t bands = AveragingBands(from, rows.spans.size());
  const bool small = SmallAreaAverager::Serves(columns, rows);
  ParallelFor(bands, static_cast<int>(bands), [&](std::size_t band) {
    const std::size_t first = rows.spans.size() * band / bands;
    const std::size_t last = rows.spans.size() * (band + 1) / bands;
    if (small) {
      SmallAreaAverager averager(columns, columnBegin, n);
      for (std::size_t i = first; i < last; ++i) {
        const AxisSpan& rowSpan = rows.spans[i];
        averager.Row(src, rowSpan, rows, fullWeight, dst.Row(rowSpan.destination));
      }
      return;
    }
    RowSums sums(n);
    for (std::size_t i = first; i < last; ++i) {
      const AxisSpan& rowSpan = rows.spans[i];
      AverageRow(src, rowSpan, rows, columns, columnBegin, fullWeight, sums,
                 dst.Row(rowSpan.destination));
    }
  });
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
