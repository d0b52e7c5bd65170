#pragma once
#include "platform/pictures.h"

namespace glyph::x11 {

// A picture loader for JPEG files on the portable reduced decoder alone,
// for hosts without the system's picture libraries. Other kinds do not
// load.
class PortableJpegLoader final : public PictureLoader {
 public:
  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int maxHeight) override;
};

}  // namespace glyph::x11
