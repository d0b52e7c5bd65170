#include "x11/show/hack_pictures.h"

#include <cstdio>

#include "base/native_path.h"
#include "base/utf.h"

namespace glyph::x11 {

bool HackPictures::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                        int maxWidth, int maxHeight) {
  const PictureResult result = loader_.LoadFile(NativePath(path), maxWidth, maxHeight, target);
  if (result && result.natural.width > 0 && result.natural.height > 0) {
    if (natural) *natural = result.natural;
    return true;
  }
  if (verbose_) {
    const std::string reason = result.reason.empty() ? PictureFailureText(result.failure) : result.reason;
    std::fprintf(stderr, "glyphorama: skipped %s: %s\n", NativePath(path).c_str(), reason.c_str());
  }
  return false;
}

}  // namespace glyph::x11
