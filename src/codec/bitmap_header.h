#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace glyph {

// How a bitmap file's pixel data is stored.
enum class BitmapStorage {
  kIndexed,    // 1, 4 or 8 bits of palette index
  kRle8,       // run-length coded 8-bit indices
  kRle4,       // run-length coded 4-bit indices
  kBitFields,  // 16 or 32 bits split by colour masks (also 16 and 32-bit RGB)
  kRgb24,      // blue, green, red bytes
};

// The channel masks of 16 and 32-bit pixels.
struct BitmapMasks {
  std::uint32_t red = 0, green = 0, blue = 0;
};

// What the headers of a bitmap file say, checked against the file: the
// palette and the pixel data lie inside it.
struct BitmapHeader {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  BitmapStorage storage = BitmapStorage::kRgb24;
  BitmapMasks masks;
  std::array<std::uint32_t, 256> palette{};  // 0x00RRGGBB; entries past paletteSize black
  int paletteSize = 0;
  std::size_t dataOffset = 0;
  std::size_t stride = 0;  // bytes per row of uncoded data
  int rowsHeld = 0;        // stored rows of uncoded data the file holds: height but when cut short
};

enum class BitmapStatus {
  kOk,
  kUnsupported,  // a valid kind not read here (embedded JPEG or PNG, OS/2 2.x headers)
  kCorrupt,      // malformed, or data outside the file
  kTooLarge,     // more pixels than the reader holds
  kNoMemory,     // the output surface could not be sized
};

// Sides and pixels of the largest bitmap read, as for the other kinds:
// 65535 a side and 2^28 pixels. Read row by row and reduced as it is read,
// a picture that large needs memory for its output alone.
constexpr int kMaxBitmapSide = 65535;
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 28;

// Reads the file header and a core (12-byte) or info header (40 bytes, and
// versions 2 to 5 of 52, 56, 108 and 124 bytes), the masks and the palette.
// Uncoded pixel data shorter than the rows need is corrupt, unless cutShort
// allows it and at least one row is there: rowsHeld then counts the rows.
BitmapStatus ReadBitmapHeader(std::span<const std::uint8_t> file, BitmapHeader* header,
                              bool cutShort = false);

}  // namespace glyph
