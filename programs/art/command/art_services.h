#pragma once
#include <memory>
#include <string>

#include "base/colour.h"
#include "platform/pictures.h"
#include "platform/text.h"

namespace glyph::art {

// The platform services the command uses, made by the host it runs on (or
// by a test). Each converting thread asks for services of its own, so none
// has to be shared between threads.
class ArtServices {
 public:
  virtual ~ArtServices() = default;
  virtual std::unique_ptr<TextService> MakeText() = 0;
  // paper (0x00RRGGBB): what the pictures' transparent parts, and the
  // parts they leave undrawn, are loaded as.
  virtual std::unique_ptr<PictureLoader> MakePictures(Pixel paper) = 0;
  // Why the file cannot be the art font: the system's reason when it cannot
  // be opened, "not a font ..." when it opens but holds no face the text
  // service reads; "" when it serves.
  virtual std::string WhyNotAFontFile(const std::string& path) = 0;
  // Whether the system has a face of this family name itself, not a
  // stand-in for it.
  virtual bool HasFontFamily(const std::string& family) = 0;
};

}  // namespace glyph::art
