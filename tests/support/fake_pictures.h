#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/colour.h"
#include "platform/pictures.h"

namespace glyph::testing {

// Pictures by path, each one solid colour. A path not listed fails to load,
// as a missing file does, and so does a picture of zero size. A picture may
// be marked as decoded at a fraction of its size, as a huge photo is.
class FakePictureLoader final : public PictureLoader {
 public:
  struct Picture {
    int width = 0, height = 0;
    Colour colour = kBlack;
    int reduction = 1;   // the surface gets width / reduction x height / reduction
    int heldHeight = 0;  // when set, the surface's height instead
  };
  std::map<std::u16string, Picture> pictures;
  struct Call {
    std::u16string path;
    int maxWidth, maxHeight;
  };
  std::vector<Call> calls;

  // A picture of the given size filled with a pixel value (not a colour).
  void Add(const std::u16string& path, int width, int height, Pixel pixel) {
    pictures[path] = {width, height, PixelToColour(pixel)};
  }

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth = 0,
            int maxHeight = 0) override;
  // The paths of calls, in order.
  std::vector<std::u16string> LoadedPaths() const;
};

}  // namespace glyph::testing
