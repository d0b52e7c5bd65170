#include "codec/bitmap_reader.h"

#include <algorithm>
#include <bit>
#include <new>
#include <vector>

#include "codec/covering_size.h"
#include "codec/picture_rows.h"

namespace glyph {
namespace {

// One channel of a bit-field pixel as 8 bits: wider fields keep their top
// bits, narrower ones repeat their bits downwards, so full scale stays 255.
class Channel {
 public:
  explicit Channel(std::uint32_t mask)
      : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0),
        bits_(mask ? std::bit_width(mask >> shift_) : 0) {}
  std::uint32_t Of(std::uint32_t pixel) const {
    if (bits_ == 0) return 0;
    const std::uint32_t v = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return v >> (bits_ - 8) & 0xFF;
    std::uint32_t out = v << (8 - bits_);
    for (int filled = bits_; filled < 8; filled += bits_) out |= out >> bits_;
    return out & 0xFF;
  }

 private:
  std::uint32_t mask_;
  int shift_;
  int bits_;
};

Pixel PaletteColour(const BitmapHeader& h, std::uint32_t index) {
  return index < static_cast<std::uint32_t>(h.paletteSize) ? h.palette[index] : 0;
}

// Top-based row of the stored row number i.
int ImageRow(const BitmapHeader& h, int i) { return h.topDown ? i : h.height - 1 - i; }

void UnpackRow(const BitmapHeader& h, const std::uint8_t* in, const Channel* channels,
               Pixel* out) {
  switch (h.storage) {
    case BitmapStorage::kIndexed: {
      const int bits = h.bitCount, perByte = 8 / bits, mask = (1 << bits) - 1;
      for (int x = 0; x < h.width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        out[x] = PaletteColour(h, in[x / perByte] >> shift & mask);
      }
      break;
    }
    case BitmapStorage::kRgb24:
      for (int x = 0; x < h.width; ++x, in += 3) {
        out[x] = std::uint32_t{in[2]} << 16 | in[1] << 8 | in[0];
      }
      break;
    case BitmapStorage::kBitFields:
      for (int x = 0; x < h.width; ++x) {
        const std::uint32_t p = h.bitCount == 16
                                    ? std::uint32_t{in[0]} | in[1] << 8
                                    : std::uint32_t{in[0]} | in[1] << 8 | in[2] << 16 |
                                          std::uint32_t{in[3]} << 24;
        in += h.bitCount / 8;
        out[x] = channels[0].Of(p) << 16 | channels[1].Of(p) << 8 | channels[2].Of(p);
      }
      break;
    case BitmapStorage::kRle8:
    case BitmapStorage::kRle4: break;
  }
}

void DecodeUncoded(const BitmapHeader& h, std::span<const std::uint8_t> file,
                   std::vector<Pixel>& row, PictureRows& rows) {
  const Channel channels[] = {Channel(h.masks.red), Channel(h.masks.green),
                              Channel(h.masks.blue)};
  for (int i = 0; i < h.rowsHeld; ++i) {
    UnpackRow(h, file.data() + h.dataOffset + static_cast<std::size_t>(i) * h.stride, channels,
              row.data());
    rows.Row(ImageRow(h, i), row.data());
  }
}

// Run-length data: pairs of a count and an index (two alternating 4-bit
// indices for RLE4), or an escape: 0 0 ends a row, 0 1 ends the picture,
// 0 2 dx dy moves right and up, 0 n gives n indices as they are, padded to
// an even byte count. Rows are bottom-up; a move never goes back, so the
// rows reach PictureRows in one direction.
class RunLengthDecoder {
 public:
  RunLengthDecoder(const BitmapHeader& h, std::span<const std::uint8_t> data,
                   std::vector<Pixel>& row, PictureRows& rows, bool cutShort)
      : h_(h),
        data_(data),
        row_(row),
        rows_(rows),
        four_(h.storage == BitmapStorage::kRle4),
        cutShort_(cutShort) {}

  // False when the data ends inside a code; the rows decoded so far are
  // kept, as a system decoder keeps them, and the rows after them are
  // black, or, for a file cut short, not given.
  bool Run() {
    std::fill(row_.begin(), row_.end(), 0);
    std::size_t at = 0;
    while (stored_ < h_.height) {
      if (data_.size() - at < 2) return Finish(false);
      const std::uint8_t count = data_[at], value = data_[at + 1];
      at += 2;
      if (count > 0) {
        for (int i = 0; i < count; ++i) Put(four_ ? (i % 2 ? value & 15 : value >> 4) : value);
        continue;
      }
      if (value == 0) {
        NextRows(1);
        x_ = 0;
      } else if (value == 1) {
        return Finish(true);
      } else if (value == 2) {
        if (data_.size() - at < 2) return Finish(false);
        // Held at the width, as Put holds it: pixels beyond it are dropped.
        x_ = std::min(x_ + data_[at], h_.width);
        NextRows(data_[at + 1]);
        at += 2;
      } else {
        // The run with its padding must be there, as the system's decoder
        // requires: one cut off at the end of the data is dropped whole.
        const std::size_t bytes = four_ ? (value + 1u) / 2 : value;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (data_.size() - at < padded) return Finish(false);
        for (int i = 0; i < value; ++i) {
          const std::uint8_t b = data_[at + (four_ ? i / 2 : i)];
          Put(four_ ? (i % 2 ? b & 15 : b >> 4) : b);
        }
        at += padded;
      }
    }
    return Finish(true);
  }

 private:
  void Put(std::uint32_t index) {
    // Never counted past the width: a row that runs on for ever (no end
    // of line) would otherwise overflow the position.
    if (x_ < h_.width) row_[static_cast<std::size_t>(x_++)] = PaletteColour(h_, index);
  }
  // Gives the row being decoded, and count - 1 skipped rows after it.
  void NextRows(int count) {
    if (count <= 0 || stored_ >= h_.height) return;
    rows_.Row(ImageRow(h_, stored_), row_.data());
    std::fill(row_.begin(), row_.end(), 0);
    for (int i = 1; i < count && stored_ + i < h_.height; ++i) {
      rows_.Row(ImageRow(h_, stored_ + i), nullptr);
    }
    stored_ += count;
  }
  bool Finish(bool ok) {
    // A file cut short gives the row it stopped in only when that row
    // holds some pixels.
    const bool shortOfRows = !ok && cutShort_;
    if (stored_ < h_.height && (!shortOfRows || x_ > 0)) {
      rows_.Row(ImageRow(h_, stored_), row_.data());
    }
    if (!shortOfRows) {
      for (int i = stored_ + 1; i < h_.height; ++i) rows_.Row(ImageRow(h_, i), nullptr);
    }
    stored_ = h_.height;
    return ok;
  }

  const BitmapHeader& h_;
  std::span<const std::uint8_t> data_;
  std::vector<Pixel>& row_;
  PictureRows& rows_;
  bool four_;
  bool cutShort_;
  int stored_ = 0;  // stored (bottom-up) row being decoded
  int x_ = 0;
};

}  // namespace

BitmapStatus DecodeBitmap(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                          Surface& target, PictureSize* natural, const Pixel* unreached) {
  BitmapHeader h;
  const BitmapStatus status = ReadBitmapHeader(file, &h, unreached != nullptr);
  if (status != BitmapStatus::kOk) return status;
  *natural = {h.width, h.height};
  PictureRows rows;
  std::vector<Pixel> row;
  try {
    row.resize(static_cast<std::size_t>(h.width));
  } catch (const std::bad_alloc&) {
    return BitmapStatus::kNoMemory;
  }
  if (!rows.Begin(*natural, CoveringSize(*natural, coverWidth, coverHeight), target)) {
    return BitmapStatus::kNoMemory;
  }
  if (h.storage == BitmapStorage::kRle8 || h.storage == BitmapStorage::kRle4) {
    // A file cut off inside its codes shows what it holds, as the system's
    // decoder shows it; the completeness check refuses a file shorter than
    // its header says.
    RunLengthDecoder(h, file.subspan(h.dataOffset), row, rows, unreached != nullptr).Run();
  } else {
    DecodeUncoded(h, file, row, rows);
  }
  rows.Finish();
  if (unreached) rows.FillUnreached(*unreached);
  return BitmapStatus::kOk;
}

const char* BitmapStatusText(BitmapStatus status) {
  switch (status) {
    case BitmapStatus::kOk: return "";
    case BitmapStatus::kUnsupported: return "a kind of bitmap that is not read";
    case BitmapStatus::kCorrupt: return "not a bitmap that can be read";
    case BitmapStatus::kTooLarge: return "too large";
    case BitmapStatus::kNoMemory: return "no memory for the picture";
  }
  return "";
}

}  // namespace glyph
