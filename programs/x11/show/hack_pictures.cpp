/*
 * Loads pictures through the Linux host's loader and cuts each down to the size that just covers
 * the asked one. Load decodes into a surface of its own, passes it through ShrinkToCover and only
 * then hands it to the target, so a failed decode leaves the target as it was. MakeLoadAhead joins
 * a given loader with a factory for further ones, and lets prepared memory surfaces change hands
 * by a swap.
 */
#include "x11/show/hack_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "base/native_path.h"
#include "base/printable_name.h"
#include "base/raster.h"

namespace glyph::x11 {

PictureSize CoveringSize(PictureSize natural, int width, int height) {
  if (natural.width <= 0 || natural.height <= 0 || width <= 0 || height <= 0) return natural;
  const double scale = std::max(static_cast<double>(width) / natural.width,
                                static_cast<double>(height) / natural.height);
  if (scale >= 1.0) return natural;
  // The larger ratio wins, so both sides cover: 4000 x 3000 for 1000 x 500 has scale 0.25 and
  // gives 1000 x 750. Rounding up keeps a side from ending a pixel short.
  return {static_cast<int>(std::ceil(natural.width * scale)),
          static_cast<int>(std::ceil(natural.height * scale))};
}

void ShrinkToCover(MemorySurface& picture, PictureSize natural, int width, int height) {
  const PictureSize cover = CoveringSize(natural, width, height);
  // With an asked side of 0 the cover is the natural size, so a picture no larger than that stays
  // as it is.
  if (picture.Width() <= cover.width || picture.Height() <= cover.height) return;
  MemorySurface smaller;
  // Without a surface to shrink into, the larger picture is kept: it still covers.
  if (!smaller.Resize(cover.width, cover.height) || smaller.Width() == 0) return;
  StretchCopyAveraged(picture, Rect{0, 0, picture.Width(), picture.Height()}, smaller,
                      Rect{0, 0, cover.width, cover.height});
  picture = std::move(smaller);
}

bool HackPictures::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                        int maxWidth, int maxHeight) {
  MemorySurface picture;
  const PictureResult result = loader_.LoadFile(NativePath(path), maxWidth, maxHeight, picture);
  if (!result || result.natural.width <= 0 || result.natural.height <= 0) {
    if (verbose_) {
      const std::string reason = result.reason.empty() ? PictureFailureText(result.failure) : result.reason;
      // A name holding controls would act on the terminal the log goes to.
      std::fprintf(stderr, "glyphorama: skipped %s: %s\n", PrintableName(NativePath(path).string()).c_str(),
                   reason.c_str());
    }
    return false;
  }
  ShrinkToCover(picture, result.natural, maxWidth, maxHeight);
  if (auto* memory = dynamic_cast<MemorySurface*>(&target)) {
    *memory = std::move(picture);
  } else if (!SaverLoadAhead::CopyPicture(picture, target)) {
    return false;
  }
  if (natural) *natural = result.natural;
  return true;
}

std::unique_ptr<SaverLoadAhead> MakeLoadAhead(HackPictures& direct, bool verbose) {
  return std::make_unique<SaverLoadAhead>(
      direct, [verbose] { return std::make_unique<HackPictures>(verbose); },
      SaverLoadAhead::MemorySurfaces, [](Surface& prepared, Surface& target) {
        auto* from = dynamic_cast<MemorySurface*>(&prepared);
        auto* to = dynamic_cast<MemorySurface*>(&target);
        if (!from || !to) return SaverLoadAhead::CopyPicture(prepared, target);
        std::swap(*from, *to);
        return true;
      });
}

}  // namespace glyph::x11
