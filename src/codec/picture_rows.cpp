#include "codec/picture_rows.h"

#include <algorithm>
#include <new>

namespace glyph {

bool PictureRows::Begin(PictureSize natural, PictureSize out, Surface& target) {
  target_ = &target;
  natural_ = natural;
  reduced_ = out.width > 0 && out.height > 0 && out.width <= natural.width &&
             out.height <= natural.height &&
             (out.width < natural.width || out.height < natural.height);
  out_ = reduced_ ? out : natural;
  if (!target.Resize(out_.width, out_.height) || target.Width() != out_.width) return false;
  if (!reduced_) return true;
  try {
    column_.resize(static_cast<std::size_t>(natural.width));
    columnCount_.assign(static_cast<std::size_t>(out_.width), 0);
    sums_.assign(static_cast<std::size_t>(out_.width) * 3, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int x = 0; x < natural.width; ++x) {
    const int o = static_cast<int>(std::int64_t{x} * out_.width / natural.width);
    column_[static_cast<std::size_t>(x)] = o;
    ++columnCount_[static_cast<std::size_t>(o)];
  }
  outRow_ = -1;
  rowsInSums_ = 0;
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
    return;
  }
  const int o = OutRow(y);
  if (o != outRow_) Flush();
  outRow_ = o;
  ++rowsInSums_;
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
  for (int x = 0; x < out_.width; ++x) {
    std::uint64_t* sum = &sums_[static_cast<std::size_t>(x) * 3];
    const std::uint64_t n = std::uint64_t{columnCount_[static_cast<std::size_t>(x)]} * rowsInSums_;
    Pixel p = 0;
    for (int c = 0; c < 3; ++c) {
      p = p << 8 | static_cast<Pixel>((sum[c] + n / 2) / n);
      sum[c] = 0;
    }
    out[x] = p;
  }
  rowsInSums_ = 0;
}

void PictureRows::Finish() {
  if (reduced_) Flush();
  outRow_ = -1;
}

}  // namespace glyph
