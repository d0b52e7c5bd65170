#pragma once
#include <memory>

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
  virtual std::unique_ptr<PictureLoader> MakePictures() = 0;
};

}  // namespace glyph::art
