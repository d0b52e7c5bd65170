#pragma once
#include "platform/pictures.h"
#include "x11/show/portable_jpeg_loader.h"

namespace glyph::x11 {

// The picture loader the program uses.
class HackPictures {
 public:
  PictureLoader& Loader() { return loader_; }

 private:
  PortableJpegLoader loader_;
};

}  // namespace glyph::x11
