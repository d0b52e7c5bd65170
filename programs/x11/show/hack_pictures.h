#pragma once
#include <memory>

#include "base/memory_surface.h"
#include "platform/linux/linux_picture_loader.h"
#include "platform/pictures.h"
#include "saver/saver_load_ahead.h"

namespace glyph::x11 {

// The smallest size of a picture of `natural` size that covers width x
// height, keeping its proportions; the natural size when that is smaller.
PictureSize CoveringSize(PictureSize natural, int width, int height);
// Shrinks picture (by area averaging) to the covering size when it is
// larger in both sides.
void ShrinkToCover(MemorySurface& picture, PictureSize natural, int width, int height);

// The program's picture loader: the Linux host's, with two additions.
// A picture that arrives larger than it needs to be to cover the asked size
// is shrunk to the covering size: a decoder reduces in steps of two, and
// holding pictures at up to twice the screen's sides costs up to four times
// the memory. And with --verbose every picture skipped gets a line on
// standard error naming it and the reason.
class HackPictures final : public PictureLoader {
 public:
  explicit HackPictures(bool verbose) : verbose_(verbose) {}

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int maxHeight) override;

 private:
  linux_host::LinuxPictureLoader loader_;
  bool verbose_;
};

// The shared load-ahead over two of these, one on the decoding thread,
// handing memory surfaces over without a copy.
std::unique_ptr<SaverLoadAhead> MakeLoadAhead(HackPictures& direct, bool verbose);

}  // namespace glyph::x11
