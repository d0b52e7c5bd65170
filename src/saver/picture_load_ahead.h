#pragma once
#include <string>

namespace glyph {

// A hint to the picture loader: this picture is the one the saver will ask
// for next, with these bounds. A loader may start decoding it at once, so
// that the slide to it does not wait for the decoder. The pictures shown
// and their order stay exactly those of the plain loads.
class PictureLoadAhead {
 public:
  virtual ~PictureLoadAhead() = default;
  virtual void LoadAhead(const std::u16string& path, int maxWidth, int maxHeight) = 0;
  // Whether loading this picture with these bounds now would be quick: it
  // is prepared, or was never asked for ahead (and so loads as it would
  // without this hint). False while it is still being decoded, so that a
  // caller that must not wait can ask again a little later.
  virtual bool Ready(const std::u16string& path, int maxWidth, int maxHeight) {
    (void)path, (void)maxWidth, (void)maxHeight;
    return true;
  }
};

}  // namespace glyph
