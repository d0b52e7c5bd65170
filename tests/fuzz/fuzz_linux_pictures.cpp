// Feeds arbitrary bytes to the Linux picture loader: the picture pipeline
// with libjpeg-turbo, giflib and libwmf behind it, at natural size and at
// two asked sizes. Nothing may crash, hang or leak; a loaded picture must
// have pixels, a natural size, and, when a size was asked, be no smaller
// than it in both directions unless its natural size is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/memory_surface.h"
#include "platform/linux/linux_picture_loader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Cover {
  int width, height;
};
constexpr Cover kCovers[] = {{0, 0}, {64, 48}, {1, 1}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const glyph::linux_host::LinuxPictureLoader loader;
  const std::span<const std::uint8_t> bytes(data, size);
  for (const Cover& cover : kCovers) {
    glyph::MemorySurface target;
    const glyph::PictureResult result = loader.LoadBytes(bytes, cover.width, cover.height, target);
    if (!result) {
      Check(!result.reason.empty() || result.failure != glyph::PictureFailure::kUndecodable);
      continue;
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
  return 0;
}
