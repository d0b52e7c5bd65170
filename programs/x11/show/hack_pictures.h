#pragma once
#include "platform/linux/linux_picture_loader.h"
#include "platform/pictures.h"

namespace glyph::x11 {

// The program's picture loader: the Linux host's, and with --verbose a line
// on standard error for every picture skipped, naming it and the reason.
// Loads may run on the decoding thread and the main thread at once.
class HackPictures final : public PictureLoader {
 public:
  explicit HackPictures(bool verbose) : verbose_(verbose) {}

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int maxHeight) override;

 private:
  linux_host::LinuxPictureLoader loader_;
  bool verbose_;
};

}  // namespace glyph::x11
