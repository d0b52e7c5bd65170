/*
 * Walks the JPEG's marker segments to the first Exif one and hands the bytes after its six-byte
 * prefix to a TIFF reader. That reader settles the byte order first, then searches the first
 * directory's entries for the orientation tag. Offsets count from the TIFF header, not from the
 * start of the file. Whatever is malformed or absent ends in 1.
 */
#include "codec/exif_orientation.h"

#include <cstring>

#include "codec/jpeg_frame.h"

namespace glyph {
namespace {

constexpr int kApp1 = 0xE1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// The TIFF structure inside the segment, read in its own byte order.
class Tiff {
 public:
  explicit Tiff(std::span<const std::uint8_t> data) : data_(data) {}
  // Must succeed before U16 or U32 is relied on: it sets the order they read in and proves the 8
  // header bytes exist, so U32(4) needs no check.
  bool ReadByteOrder() {
    if (data_.size() < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I') little_ = true;
    else if (data_[0] == 'M' && data_[1] == 'M') little_ = false;
    else return false;
    return U16(2) == 42;
  }
  // Subtracts instead of adding at and length, a sum that could wrap round.
  bool Fits(std::uint64_t at, std::uint64_t length) const {
    return at <= data_.size() && length <= data_.size() - at;
  }
  std::uint32_t U16(std::size_t at) const {
    return little_ ? data_[at] | data_[at + 1] << 8 : data_[at] << 8 | data_[at + 1];
  }
  std::uint32_t U32(std::size_t at) const {
    return little_ ? U16(at) | U16(at + 2) << 16 : U16(at) << 16 | U16(at + 2);
  }

 private:
  std::span<const std::uint8_t> data_;
  bool little_ = true;
};

int OrientationInExif(std::span<const std::uint8_t> exif) {
  Tiff tiff(exif);
  if (!tiff.ReadByteOrder()) return 1;
  const std::uint64_t ifd = tiff.U32(4);
  if (!tiff.Fits(ifd, 2)) return 1;
  const std::uint32_t entries = tiff.U16(static_cast<std::size_t>(ifd));
  for (std::uint32_t i = 0; i < entries; ++i) {
    // Entries of 12 bytes follow a 2-byte count: with ifd 8, entry 1 starts at 22.
    const std::uint64_t entry = ifd + 2 + std::uint64_t{12} * i;
    if (!tiff.Fits(entry, 12)) return 1;
    const std::size_t at = static_cast<std::size_t>(entry);
    if (tiff.U16(at) != kOrientationTag) continue;
    if (tiff.U16(at + 2) != kShortType || tiff.U32(at + 4) != 1) return 1;
    const std::uint32_t value = tiff.U16(at + 8);  // a short sits first in the value field
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace

int ReadExifOrientation(std::span<const std::uint8_t> data) {
  if (data.size() < 4 || data[0] != 0xFF || data[1] != jpeg::kSoi) return 1;
  jpeg::MarkerWalker walker(data, 2);
  int marker = 0;
  std::span<const std::uint8_t> segment;
  while (walker.Next(&marker, &segment)) {
    if (marker == jpeg::kSos || marker == jpeg::kEoi) break;
    if (marker == kApp1 && segment.size() >= 6 && std::memcmp(segment.data(), "Exif\0\0", 6) == 0) {
      return OrientationInExif(segment.subspan(6));
    }
  }
  return 1;
}

}  // namespace glyph
