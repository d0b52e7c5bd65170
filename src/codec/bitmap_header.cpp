/*
 * Turns the start of a bitmap file into a BitmapHeader. Both header forms are read into the same
 * local values, from which the storage is chosen and the size checked; a running offset then steps
 * over the header and any masks to the palette, and the place and length of the pixel data are
 * checked last. The caller's header is written only when the result is kOk.
 */
#include "codec/bitmap_header.h"

#include <algorithm>

namespace glyph {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12, kInfoHeaderBytes = 40;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5;

// Little-endian whatever the machine. The span does not check its index, so the caller must have
// checked the size.
std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8;
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

bool KnownInfoHeaderSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The storage a bit count and compression give, or false for none.
bool ChooseStorage(int bitCount, std::uint32_t compression, BitmapStorage* storage) {
  switch (compression) {
    case kRgb:
      // Uncompressed 16 and 32-bit pixels take the bit-field path with the default masks, so one
      // unpacker serves both.
      if (bitCount == 1 || bitCount == 4 || bitCount == 8) *storage = BitmapStorage::kIndexed;
      else if (bitCount == 16 || bitCount == 32) *storage = BitmapStorage::kBitFields;
      else if (bitCount == 24) *storage = BitmapStorage::kRgb24;
      else return false;
      return true;
    case kRle8:
      *storage = BitmapStorage::kRle8;
      return bitCount == 8;
    case kRle4:
      *storage = BitmapStorage::kRle4;
      return bitCount == 4;
    case kBitFields:
      *storage = BitmapStorage::kBitFields;
      return bitCount == 16 || bitCount == 32;
  }
  return false;
}

// The masks of uncompressed 16 and 32-bit pixels: 5-5-5 and 8-8-8.
BitmapMasks DefaultMasks(int bitCount) {
  if (bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0x00FF0000, 0x0000FF00, 0x000000FF};
}

}  // namespace

BitmapStatus ReadBitmapHeader(std::span<const std::uint8_t> b, BitmapHeader* header,
                              bool cutShort) {
  if (b.size() < kFileHeaderBytes + kCoreHeaderBytes || b[0] != 'B' || b[1] != 'M') {
    return BitmapStatus::kCorrupt;
  }
  const std::uint64_t dataOffset = Le32(b, 10);
  const std::uint32_t headerSize = Le32(b, 14);
  BitmapHeader h;
  // 64 bits wide, so that negating a height of -2147483648 and multiplying the sides cannot
  // overflow.
  std::int64_t width = 0, height = 0;
  std::uint32_t compression = kRgb, colourCount = 0;
  std::size_t paletteEntryBytes = 4;
  if (headerSize == kCoreHeaderBytes) {
    width = Le16(b, 18);
    height = Le16(b, 20);
    h.bitCount = static_cast<int>(Le16(b, 24));
    // A core header has no compression field, so kRgb stands and ChooseStorage would accept these
    // depths.
    if (h.bitCount == 16 || h.bitCount == 32) return BitmapStatus::kCorrupt;
    paletteEntryBytes = 3;
  } else {
    if (!KnownInfoHeaderSize(headerSize)) {
      return headerSize == 64 || headerSize == 16 ? BitmapStatus::kUnsupported
                                                  : BitmapStatus::kCorrupt;
    }
    // Covers the fixed fields read below, up to byte 49, and the masks inside the longer headers.
    if (b.size() < kFileHeaderBytes + headerSize) return BitmapStatus::kCorrupt;
    width = static_cast<std::int32_t>(Le32(b, 18));
    height = static_cast<std::int32_t>(Le32(b, 22));
    h.bitCount = static_cast<int>(Le16(b, 28));
    compression = Le32(b, 30);
    colourCount = Le32(b, 46);
  }
  // Must come before ChooseStorage, which knows neither value and would make the file corrupt
  // instead of unsupported.
  if (compression == kJpeg || compression == kPng) return BitmapStatus::kUnsupported;
  if (!ChooseStorage(h.bitCount, compression, &h.storage)) return BitmapStatus::kCorrupt;
  h.topDown = height < 0;
  height = h.topDown ? -height : height;
  // Run-length data is always stored bottom-up.
  if (h.topDown && (h.storage == BitmapStorage::kRle8 || h.storage == BitmapStorage::kRle4)) {
    return BitmapStatus::kCorrupt;
  }
  if (width <= 0 || height <= 0) return BitmapStatus::kCorrupt;
  // Each side is held to its limit as well as the product, so a very long, thin picture is refused
  // too.
  if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels) {
    return BitmapStatus::kTooLarge;
  }
  h.width = static_cast<int>(width);
  h.height = static_cast<int>(height);

  std::size_t at = kFileHeaderBytes + headerSize;
  if (h.storage == BitmapStorage::kBitFields) {
    h.masks = DefaultMasks(h.bitCount);
    if (compression == kBitFields) {
      // Version 2 and later headers hold the masks; a plain info header is
      // followed by them.
      std::size_t masksAt = kFileHeaderBytes + kInfoHeaderBytes;
      if (headerSize == kInfoHeaderBytes) {
        if (b.size() < at + 12) return BitmapStatus::kCorrupt;
        at += 12;
      }
      // The masks start at byte 54 in both cases: right behind a 40-byte header, or as the first
      // fields a longer one adds. The shortest of those, 52 bytes, ends at byte 66, just where the
      // masks do.
      h.masks = {Le32(b, masksAt), Le32(b, masksAt + 4), Le32(b, masksAt + 8)};
    }
  }
  if (h.bitCount <= 8) {
    const int most = 1 << h.bitCount;
    // A core header always has the full palette; an info header may say
    // fewer colours.
    std::int64_t count = colourCount == 0 ? most : std::min<std::int64_t>(colourCount, most);
    // The palette ends where the pixels start when they start before its
    // end, and always at the end of the file.
    std::uint64_t end = b.size();
    // With a 40-byte header the palette starts at byte 54; pixels starting at byte 454 leave room
    // for (454 - 54) / 4 = 100 colours, even if the header says 256.
    if (dataOffset >= at && dataOffset < end) end = dataOffset;
    count = std::min<std::int64_t>(count, static_cast<std::int64_t>((end - at) / paletteEntryBytes));
    for (int i = 0; i < count; ++i) {
      const std::size_t e = at + static_cast<std::size_t>(i) * paletteEntryBytes;
      // Stored as blue, green, red; the fourth byte of an info header's entry is ignored.
      h.palette[static_cast<std::size_t>(i)] = std::uint32_t{b[e + 2]} << 16 | b[e + 1] << 8 | b[e];
    }
    h.paletteSize = static_cast<int>(count);
  }
  if (dataOffset < at || dataOffset >= b.size()) return BitmapStatus::kCorrupt;
  h.dataOffset = static_cast<std::size_t>(dataOffset);
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which gives 4 words
  // or 16 bytes. With a width of at least 1 the stride is at least 4, so the division below never
  // meets zero.
  h.stride = static_cast<std::size_t>((static_cast<std::uint64_t>(width) * h.bitCount + 31) / 32 * 4);
  const bool coded = h.storage == BitmapStorage::kRle8 || h.storage == BitmapStorage::kRle4;
  const std::uint64_t rowsHeld = (b.size() - h.dataOffset) / h.stride;
  // Coded rows have no fixed length, so the file size cannot tell how many there are and all count
  // as held. For uncoded data, 1000 bytes at a stride of 16 hold 62 whole rows.
  h.rowsHeld = coded ? h.height : static_cast<int>(std::min<std::uint64_t>(rowsHeld, h.height));
  if (h.rowsHeld < h.height && (!cutShort || h.rowsHeld == 0)) return BitmapStatus::kCorrupt;
  *header = h;
  return BitmapStatus::kOk;
}

}  // namespace glyph
