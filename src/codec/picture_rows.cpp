/*
 * Collects decoded rows into a surface, either copied at natural size or averaged down to a
 * smaller one. Begin sets the sizes, Row adds source rows into sums for one output row, and Flush
 * writes these out when another output row starts. Finish must follow the last Row, and
 * FillUnreached comes after it, since an output row whose first sums are still pending counts as
 * not reached.
 */
#include "codec/picture_rows.h"

#include <algorithm>
#include <new>

namespace glyph {

bool PictureRows::Begin(PictureSize natural, PictureSize out, Surface& target) {
  target_ = &target;
  natural_ = natural;
  // Anything but a true shrink, such as 0 x 0 or a larger size, falls back to the natural size.
  reduced_ = out.width > 0 && out.height > 0 && out.width <= natural.width &&
             out.height <= natural.height &&
             (out.width < natural.width || out.height < natural.height);
  out_ = reduced_ ? out : natural;
  if (!target.Resize(out_.width, out_.height) || target.Width() != out_.width) return false;
  outRow_ = -1;
  rowsInSums_ = 0;
  try {
    rowsIn_.assign(static_cast<std::size_t>(out_.height), 0);
    if (!reduced_) return true;
    column_.resize(static_cast<std::size_t>(natural.width));
    columnCount_.assign(static_cast<std::size_t>(out_.width), 0);
    sums_.assign(static_cast<std::size_t>(out_.width) * 3, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int x = 0; x < natural.width; ++x) {
    // Width 10 into 4 gives columns of 3, 2, 3 and 2 source pixels; as out_ is never wider than
    // natural, none is empty and Flush does not divide by 0.
    const int o = static_cast<int>(std::int64_t{x} * out_.width / natural.width);
    column_[static_cast<std::size_t>(x)] = o;
    ++columnCount_[static_cast<std::size_t>(o)];
  }
  return true;
}

int PictureRows::OutRow(int y) const {
  return static_cast<int>(std::int64_t{y} * out_.height / natural_.height);
}

void PictureRows::Row(int y, const Pixel* pixels) {
  if (y < 0 || y >= natural_.height) return;
  if (!reduced_) {
    // The surface is black already.
    if (pixels) std::copy(pixels, pixels + natural_.width, target_->Row(y));
    rowsIn_[static_cast<std::size_t>(y)] = 1;
    return;
  }
  const int o = OutRow(y);
  if (o != outRow_) Flush();
  outRow_ = o;
  ++rowsInSums_;
  // A null row has been counted but adds nothing, so it weighs in as black.
  if (!pixels) return;
  for (int x = 0; x < natural_.width; ++x) {
    std::uint64_t* sum = &sums_[static_cast<std::size_t>(column_[static_cast<std::size_t>(x)]) * 3];
    const Pixel p = pixels[x];
    sum[0] += p >> 16 & 0xFF;
    sum[1] += p >> 8 & 0xFF;
    sum[2] += p & 0xFF;
  }
}

void PictureRows::Flush() {
  if (outRow_ < 0 || rowsInSums_ == 0) return;
  Pixel* out = target_->Row(outRow_);
  // The rows written into this output row before (an earlier pass) count
  // as their average times their number.
  const std::uint64_t before = rowsIn_[static_cast<std::size_t>(outRow_)];
  const std::uint64_t rows = before + rowsInSums_;
  for (int x = 0; x < out_.width; ++x) {
    std::uint64_t* sum = &sums_[static_cast<std::size_t>(x) * 3];
    const std::uint64_t columns = columnCount_[static_cast<std::size_t>(x)];
    const std::uint64_t n = columns * rows;
    const Pixel old = out[x];
    Pixel p = 0;
    for (int c = 0; c < 3; ++c) {
      const std::uint64_t earlier = (old >> (16 - 8 * c) & 0xFF) * columns * before;
      // One earlier row averaging 100 and a new one of 200, over 2 columns, give (400 + 200 + 2) /
      // 4 = 150; n / 2 rounds to nearest.
      p = p << 8 | static_cast<Pixel>((sum[c] + earlier + n / 2) / n);
      sum[c] = 0;
    }
    out[x] = p;
  }
  rowsIn_[static_cast<std::size_t>(outRow_)] = static_cast<std::uint32_t>(rows);
  rowsInSums_ = 0;
}

void PictureRows::Finish() {
  if (reduced_) Flush();
  outRow_ = -1;
}

int PictureRows::FillUnreached(Pixel colour) {
  int reached = 0;
  for (int y = 0; y < out_.height; ++y) {
    if (rowsIn_[static_cast<std::size_t>(y)] > 0) {
      ++reached;
    } else {
      std::fill(target_->Row(y), target_->Row(y) + out_.width, colour);
    }
  }
  return reached;
}

}  // namespace glyph
