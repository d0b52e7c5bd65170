// Feeds arbitrary bytes to the bitmap header reader and the bitmap reader,
// at natural size and reduced. Nothing may crash, hang or read past the
// data; a decoded picture must have the size its header gives, or the
// covering size of it. The reader's time grows with the pixels a header
// declares (run-length data can declare many in a few bytes), so pictures
// above a few megapixels are only checked for their header here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/memory_surface.h"
#include "codec/bitmap_reader.h"
#include "codec/covering_size.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::int64_t kMaxFuzzedPixels = std::int64_t{1} << 22;

struct Cover {
  int width, height;
};
constexpr Cover kCovers[] = {{0, 0}, {1, 1}, {7, 5}, {64, 48}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  glyph::BitmapHeader header;
  const glyph::BitmapStatus status = glyph::ReadBitmapHeader(bytes, &header);
  if (status != glyph::BitmapStatus::kOk) {
    glyph::MemorySurface out;
    glyph::PictureSize natural;
    Check(glyph::DecodeBitmap(bytes, 0, 0, out, &natural) == status);
    return 0;
  }
  Check(header.width > 0 && header.width <= glyph::kMaxBitmapSide);
  Check(header.height > 0 && header.height <= glyph::kMaxBitmapSide);
  Check(header.dataOffset < size);
  if (std::int64_t{header.width} * header.height > kMaxFuzzedPixels) return 0;
  for (const Cover& cover : kCovers) {
    glyph::MemorySurface out;
    glyph::PictureSize natural;
    if (glyph::DecodeBitmap(bytes, cover.width, cover.height, out, &natural) !=
        glyph::BitmapStatus::kOk) {
      continue;
    }
    Check(natural.width == header.width && natural.height == header.height);
    const glyph::PictureSize expected = glyph::CoveringSize(natural, cover.width, cover.height);
    Check(out.Width() == expected.width && out.Height() == expected.height);
  }
  return 0;
}
