// Feeds arbitrary bytes through the whole portable picture pipeline, read
// from a stream under a size cap, at natural size and reduced, with a
// platform decoder that paints a small picture for the kinds it is given.
// Nothing may crash, hang or read past the data; a success must give a
// natural size and pixels, a bitmap reduced no smaller than the asked size.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>

#include "base/memory_surface.h"
#include "codec/picture_pipeline.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Paints 6 x 4 (natural size 60 x 40) for every kind but a GIF, which it
// refuses, so both answers reach the pipeline.
class PaintingDecoder final : public glyph::PictureDecoder {
 public:
  bool Decode(glyph::PictureKind kind, std::span<const std::uint8_t>, int, int,
              glyph::Surface& target, glyph::PictureSize* natural, std::string* reason) override {
    if (kind == glyph::PictureKind::kGif) {
      *reason = "refused";
      return false;
    }
    target.Resize(6, 4);
    *natural = {60, 40};
    return true;
  }
};

struct Cover {
  int width, height;
};
constexpr Cover kCovers[] = {{0, 0}, {3, 2}, {40, 30}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PaintingDecoder decoder;
  // A cap below some inputs' size, so that refusing a file over it is
  // fuzzed too.
  const glyph::PicturePipeline pipeline(decoder, {.maxFileBytes = 4000});
  for (const Cover& cover : kCovers) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    glyph::MemorySurface out;
    const glyph::PictureResult result = pipeline.Load(in, cover.width, cover.height, out);
    if (size > 4000) Check(result.failure == glyph::PictureFailure::kTooLarge);
    if (!result) {
      Check(!result.reason.empty());
      continue;
    }
    Check(result.natural.width > 0 && result.natural.height > 0);
    Check(out.Width() > 0 && out.Height() > 0);
    Check(result.orientation >= 1 && result.orientation <= 8);
    if (result.kind == glyph::PictureKind::kBitmap && cover.width > 0) {
      Check(out.Width() >= std::min(cover.width, result.natural.width));
      Check(out.Height() >= std::min(cover.height, result.natural.height));
    }
  }
  return 0;
}
