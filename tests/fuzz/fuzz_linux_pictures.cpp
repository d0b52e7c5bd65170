// Feeds arbitrary bytes to the Linux picture loader: the picture pipeline
// with libjpeg-turbo, giflib, libwmf, libpng, libwebp and libheif behind it, at natural size and at
// two asked sizes. Nothing may crash, hang or leak; a loaded picture must
// have pixels, a natural size, and, when a size was asked, be no smaller
// than it in both directions unless its natural size is. Each is loaded
// twice: from memory, and read from a source in pieces, which streams a
// JPEG through libjpeg; where both load, they give the same picture. A
// third loader shows files cut short as far as their data reaches, as
// glyphorama-art does: it loads whatever the first loads, the same and not
// cut short.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/memory_surface.h"
#include "codec/byte_source.h"
#include "platform/linux/linux_picture_loader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Cover {
  int width, height;
};
constexpr Cover kCovers[] = {{0, 0}, {64, 48}, {1, 1}};

// The input in pieces of a size that changes from read to read, so that
// libjpeg's reads end at every kind of place; its size unknown, as a pipe's.
class PieceSource final : public glyph::ByteSource {
 public:
  explicit PieceSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  Opened Open() override { return Opened::kOpen; }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    static constexpr std::size_t kPieces[] = {1, 4093, 65536, 300, 17};
    size = std::min({size, kPieces[reads_++ % std::size(kPieces)], bytes_.size() - at_});
    std::copy_n(bytes_.data() + at_, size, buffer);
    at_ += size;
    return static_cast<std::int64_t>(size);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0, reads_ = 0;
};

bool SamePicture(const glyph::Surface& a, const glyph::Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  }
  return true;
}

void CheckLoaded(const glyph::PictureResult& result, const glyph::Surface& target, Cover cover) {
  if (!result) {
    Check(!result.reason.empty() || result.failure != glyph::PictureFailure::kUndecodable);
    return;
  }
  Check(target.Width() > 0 && target.Height() > 0);
  Check(result.natural.width > 0 && result.natural.height > 0);
  if (cover.width > 0) {
    // Sides may swap when an orientation turns the picture.
    const int shorter = std::min(target.Width(), target.Height());
    const int naturalShorter = std::min(result.natural.width, result.natural.height);
    Check(shorter >= std::min(std::min(cover.width, cover.height), naturalShorter));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const glyph::linux_host::LinuxPictureLoader loader;
  // Streams any JPEG longer than its first few bytes.
  static const glyph::linux_host::LinuxPictureLoader streaming(96, {.firstReadBytes = 16});
  static const glyph::linux_host::LinuxPictureLoader showing(
      96, {.firstReadBytes = 16, .showCutShort = 0xFFFFFF});
  const std::span<const std::uint8_t> bytes(data, size);
  for (const Cover& cover : kCovers) {
    glyph::MemorySurface whole, streamed;
    const glyph::PictureResult fromMemory = loader.LoadBytes(bytes, cover.width, cover.height, whole);
    CheckLoaded(fromMemory, whole, cover);
    PieceSource source(bytes);
    const glyph::PictureResult read = streaming.LoadSource(source, cover.width, cover.height, streamed);
    CheckLoaded(read, streamed, cover);
    if (fromMemory && read) {
      Check(read.natural.width == fromMemory.natural.width);
      Check(read.natural.height == fromMemory.natural.height);
      Check(read.orientation == fromMemory.orientation);
      Check(SamePicture(whole, streamed));
    }
    for (const bool stream : {false, true}) {
      glyph::MemorySurface partial;
      PieceSource pieces(bytes);
      const glyph::PictureResult shown =
          stream ? showing.LoadSource(pieces, cover.width, cover.height, partial)
                 : showing.LoadBytes(bytes, cover.width, cover.height, partial);
      CheckLoaded(shown, partial, cover);
      const glyph::PictureResult& plain = stream ? read : fromMemory;
      if (plain) {
        Check(shown && !shown.cutShort);
        Check(SamePicture(stream ? streamed : whole, partial));
      }
    }
  }
  return 0;
}
